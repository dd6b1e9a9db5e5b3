#pragma once

#include "kiosk/MakerWebCalls.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace quaylo {

// A minimal web server on loopback standing in for the maker's: answers each request by its path
// and keeps the request targets (with a posted error report's body).
class FakeWebServer
{
public:
    FakeWebServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray target = request.split(' ').value(1);
                    requests.push_back(target
                                       + (request.contains("\r\n\r\nerror=")
                                              ? " " + request.mid(request.indexOf("\r\n\r\n") + 4)
                                              : QByteArray()));
                    const bool about = target.contains("check/showabout");
                    if (about && silent) {
                        socket->abort();
                        return;
                    }
                    const QByteArray body = about ? aboutBody : QByteArray("ok");
                    const QByteArray status = about && failAbout ? "500 Internal Server Error" : "200 OK";
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/site").arg(server.serverPort()); }

    QTcpServer server;
    std::vector<QByteArray> requests;
    QByteArray aboutBody = QByteArray(" ") + MakerWebCalls::AboutAnswer + "\r\n";
    bool failAbout = false;
    bool silent = false; // "check/showabout" gets no answer: the connection is dropped
};

} // namespace quaylo
