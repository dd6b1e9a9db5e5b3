#include "kiosk/MakerWebCalls.h"

#include "core/Events.h"

#include <QNetworkReply>

namespace quaylo {

namespace {
constexpr int kTimeoutMs = 15000;
} // namespace

MakerWebCalls::MakerWebCalls(QObject *parent) : QObject(parent)
{
    m_network.setTransferTimeout(kTimeoutMs);
}

void MakerWebCalls::setServer(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        m_base = QUrl();
        return;
    }
    m_base = QUrl::fromUserInput(trimmed.endsWith(u'/') ? trimmed : trimmed + u'/');
}

QUrl MakerWebCalls::url(const QString &path) const
{
    return m_base.resolved(QUrl(path));
}

void MakerWebCalls::finish(bool succeeded)
{
    m_running = false;
    m_succeeded = succeeded;
    raiseEvent(OnFinished, succeeded);
}

void MakerWebCalls::Registered()
{
    if (m_succeeded || m_running || !m_base.isValid() || m_base.isEmpty())
        return;
    m_running = true;
    QUrl counter = url(QStringLiteral("counter.php"));
    counter.setQuery(QStringLiteral("account=2"));
    QNetworkReply *first = m_network.get(QNetworkRequest(counter));
    connect(first, &QNetworkReply::finished, this, [this, first] {
        first->deleteLater();
        if (first->error() != QNetworkReply::NoError) {
            finish(false);
            return;
        }
        QNetworkReply *second = m_network.get(QNetworkRequest(url(QStringLiteral("check/showabout"))));
        connect(second, &QNetworkReply::finished, this, [this, second] {
            second->deleteLater();
            if (second->error() != QNetworkReply::NoError) {
                finish(false);
                return;
            }
            const QByteArray answer = second->read(4096).trimmed();
            if (answer == AboutAnswer)
                raiseEvent(OnShowAbout);
            finish(true);
        });
    });
}

bool MakerWebCalls::SendErrorReport(const QString &message)
{
    if (!m_base.isValid() || m_base.isEmpty())
        return false;
    // Form encoding: everything but the unreserved characters escaped, so a "+" stays a "+"
    // rather than reading as a blank.
    const QByteArray body = "error=" + QUrl::toPercentEncoding(QStringLiteral("Client: ") + message);
    QNetworkRequest request(url(QStringLiteral("check/except.php")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_network.post(request, body);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        raiseEvent(OnReportDone);
    });
    return true;
}

} // namespace quaylo
