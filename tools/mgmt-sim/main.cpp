// quaylo-mgmt-sim: a management-server stand-in for tests, the demo and the staff's own trials.

#include "CommandQueue.h"
#include "ManagementServer.h"
#include "StaffCommands.h"
#include "StandardInputLines.h"
#include "ToolSupport.h"
#include "core/CoreLog.h"

#include "core/Windows1252.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RecordJson.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>


using namespace quaylo;

namespace {

constexpr qint64 kMaxProfileBytes = 16 * 1024 * 1024;

} // namespace

int main(int argc, char **argv)
{
    useLogFormat();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-mgmt-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in for the site's management server. Prints every message it receives as one JSON line and "
        "takes staff commands, one per line, on standard input or from a script (send 'help' for the list)."));
    parser.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address and port to listen on (port 0: any free port)."),
                                    QStringLiteral("ADDRESS:PORT"), QStringLiteral("127.0.0.1:7469"));
    const QCommandLineOption pinPassword(QStringLiteral("pin-password"),
                                         QStringLiteral("Refuse PIN kiosks that register with another password."),
                                         QStringLiteral("PASSWORD"));
    const QCommandLineOption pinPasswordFile(QStringLiteral("pin-password-file"),
                                             QStringLiteral("Read that password from the first line of a file."),
                                             QStringLiteral("FILE"));
    const QCommandLineOption pingInterval(QStringLiteral("ping-interval"),
                                          QStringLiteral("Milliseconds between pings; 0 never pings."),
                                          QStringLiteral("MS"), QStringLiteral("60000"));
    const QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("Profile document served on request."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption profileKey(QStringLiteral("profile-key"),
                                        QStringLiteral("Key of the profile-text scrambler (default: the system's)."),
                                        QStringLiteral("NUMBER"), QString::number(DefaultProfileKey));
    const QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Staff commands to run after start."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption noCodes(QStringLiteral("no-codes"),
                                     QStringLiteral("Leave requests for prepaid codes unanswered."));
    const QCommandLineOption announceTo(QStringLiteral("announce"),
                                        QStringLiteral("Announce this server to the terminals' services every --announce-interval ms."),
                                        QStringLiteral("ADDRESS[:PORT]"));
    const QCommandLineOption announceInterval(QStringLiteral("announce-interval"), QStringLiteral("Milliseconds between announcements."),
                                              QStringLiteral("MS"), QStringLiteral("5000"));
    parser.addOptions({listen, pinPassword, pinPasswordFile, pingInterval, profile, profileKey, script, noCodes, announceTo,
                       announceInterval});
    parser.process(app);

    sim::ManagementServer::Options options;
    const QString listenText = parser.value(listen);
    const qsizetype colon = listenText.lastIndexOf(u':');
    bool portOk = false;
    const uint port = listenText.mid(colon + 1).toUInt(&portOk);
    options.address = QHostAddress(colon > 0 ? listenText.left(colon) : QStringLiteral("127.0.0.1"));
    if (!portOk || port > 65535 || options.address.isNull())
        tools::usageError(QStringLiteral("--listen wants ADDRESS:PORT, not '%1'").arg(listenText));
    options.port = static_cast<quint16>(port);
    if (parser.isSet(pinPassword))
        options.pinPassword = parser.value(pinPassword);
    if (parser.isSet(pinPasswordFile)) {
        options.pinPassword = tools::readSecretFile(parser.value(pinPasswordFile));
    }
    options.pingIntervalMs = tools::intOption(parser, pingInterval, 0);
    options.profileKey = tools::keyOption(parser, profileKey);
    if (parser.isSet(profile)) {
        const auto bytes = tools::readFileBytes(parser.value(profile), kMaxProfileBytes);
        if (!bytes)
            tools::usageError(QStringLiteral("cannot read %1").arg(parser.value(profile)));
        options.profileText = fromWindows1252(*bytes);
    }
    options.answerCodeRequests = !parser.isSet(noCodes);

    sim::ManagementServer server(options, tools::writeJsonLine);
    if (!server.listen())
        tools::usageError(QStringLiteral("cannot listen on %1: %2").arg(listenText, server.errorString()));
    tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("listening")},
               {QStringLiteral("address"), options.address.toString()},
               {QStringLiteral("port"), server.port()}});

    sim::StaffCommands staff(server);
    sim::CommandQueue queue([&staff](const QString &line) {
        const QJsonObject answer = staff.execute(line);
        if (!answer.isEmpty())
            tools::writeJsonLine(answer);
    });
    if (parser.isSet(script)) {
        const auto bytes = tools::readFileBytes(parser.value(script), kMaxProfileBytes);
        if (!bytes)
            tools::usageError(QStringLiteral("cannot read %1").arg(parser.value(script)));
        // Once the event loop runs, so that a "quit" in the script can end it.
        const QStringList lines = QString::fromUtf8(*bytes).split(u'\n');
        QTimer::singleShot(0, &queue, [&queue, lines] { queue.addAll(lines); });
    }
    QTimer announcements;
    if (parser.isSet(announceTo)) {
        const QString line = QStringLiteral("announce ") + parser.value(announceTo);
        const auto announceNow = [&staff, line] { tools::writeJsonLine(staff.execute(line)); };
        announcements.setInterval(tools::intOption(parser, announceInterval, 1));
        QObject::connect(&announcements, &QTimer::timeout, announceNow);
        announcements.start();
        QTimer::singleShot(0, &announcements, announceNow);
    }
    tools::readStandardInputLines([&queue](const QString &line) { queue.add(line); });
    return app.exec();
}
