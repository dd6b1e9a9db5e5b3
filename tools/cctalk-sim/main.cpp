// quaylo-cctalk-sim: a ccTalk coin acceptor and/or bill validator on pseudo-terminals, for tests,
// the demo, and a technician checking a terminal without the hardware.

#include "SimCommands.h"
#include "SimulatedLine.h"
#include "StandardInputLines.h"
#include "ToolSupport.h"
#include "core/CoreLog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <list>

using namespace quaylo;

namespace {

QJsonArray byteArray(const TCCTalkMessage &frame)
{
    QJsonArray out;
    // The cast matters because char may be signed: a byte 0xFE must come out as 254, not -2.
    for (const char b : frame.bytes())
        out.append(static_cast<std::uint8_t>(b));
    return out;
}

// Replaces a stale link from an earlier run; refuses to replace anything that is not a link.
void makeLink(const QString &target, const QString &link)
{
    // A link whose target is gone still counts as a link here, as when an earlier run's
    // pseudo-terminal has closed. Removing it deletes the link, not what it points at; a regular
    // file in the way stays and makes QFile::link fail.
    if (QFileInfo(link).isSymLink())
        QFile::remove(link);
    if (!QFile::link(target, link))
        tools::usageError(QStringLiteral("cannot make the link %1").arg(link));
}

// Accepts exactly two numbers that each fit in a byte: "2,20" gives 2 and 20, while "2", "2,20,1"
// and "2,300" end in the usage error. A missing part reads as an empty string, which fails the
// number check.
std::pair<std::uint8_t, std::uint8_t> priorityOption(const QString &text)
{
    const QStringList parts = text.split(u',');
    bool unitsOk = false;
    bool valueOk = false;
    const uint units = parts.value(0).toUInt(&unitsOk);
    const uint value = parts.value(1).toUInt(&valueOk);
    if (parts.size() != 2 || !unitsOk || !valueOk || units > 255 || value > 255)
        tools::usageError(QStringLiteral("--priority wants UNITS,VALUE (each 0-255), not '%1'").arg(text));
    return {static_cast<std::uint8_t>(units), static_cast<std::uint8_t>(value)};
}

} // namespace

int main(int argc, char **argv)
{
    useLogFormat();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-cctalk-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A ccTalk coin acceptor (address 2) and/or bill validator (address 40), each on a pseudo-terminal of its own "
        "that the terminal opens as its serial port. Prints what happens as JSON lines and takes commands on standard "
        "input or the control socket (send 'help' for the list)."));
    parser.addHelpOption();
    const QCommandLineOption coin(QStringLiteral("coin"), QStringLiteral("Run a coin acceptor (the default)."));
    const QCommandLineOption note(QStringLiteral("note"), QStringLiteral("Run a bill validator."));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Symlink to the line of the only device."), QStringLiteral("PATH"));
    const QCommandLineOption coinLink(QStringLiteral("coin-link"), QStringLiteral("Symlink to the coin acceptor's line."), QStringLiteral("PATH"));
    const QCommandLineOption noteLink(QStringLiteral("note-link"), QStringLiteral("Symlink to the bill validator's line."), QStringLiteral("PATH"));
    const QCommandLineOption echo(QStringLiteral("echo"), QStringLiteral("Echo the host's bytes back, as a single-wire ccTalk bus does."));
    const QCommandLineOption replyDelay(QStringLiteral("reply-delay"), QStringLiteral("Milliseconds before each reply."),
                                        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption noPriority(QStringLiteral("no-priority"), QStringLiteral("Leave 'request polling priority' unanswered."));
    const QCommandLineOption noStatus(QStringLiteral("no-status"),
                                      QStringLiteral("Leave 'request inhibit status' and 'request master inhibit status' unanswered."));
    const QCommandLineOption priority(QStringLiteral("priority"),
                                      QStringLiteral("Polling priority reply: units (1 ms, 2 x10 ms, 3 s, ...) and value."),
                                      QStringLiteral("UNITS,VALUE"), QStringLiteral("2,20"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("Also take commands on this local socket."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print every frame on the line."));
    parser.addOptions({coin, note, link, coinLink, noteLink, echo, replyDelay, noPriority, noStatus, priority, control, quiet});
    parser.process(app);

    const bool runNote = parser.isSet(note);
    // The coin acceptor is the default only when no device is named: no option runs coin, --note
    // alone runs note, and both options run both.
    const bool runCoin = parser.isSet(coin) || !runNote;
    // Comes before any pseudo-terminal is opened; the fallback to --link further down relies on a
    // single device running.
    if (parser.isSet(link) && runCoin && runNote)
        tools::usageError(QStringLiteral("--link names the line of a single device; use --coin-link and --note-link"));

    sim::SimulatedDevice::Options deviceOptions;
    deviceOptions.answersPollingPriority = !parser.isSet(noPriority);
    deviceOptions.answersInhibitStatus = !parser.isSet(noStatus);
    // The parser supplies "2,20" when the option is not given, so the default passes through the
    // same checks as a typed value.
    std::tie(deviceOptions.priorityUnits, deviceOptions.priorityValue) = priorityOption(parser.value(priority));
    sim::SimulatedLine::Options lineOptions;
    lineOptions.echo = parser.isSet(echo);
    lineOptions.replyDelayMs = tools::intOption(parser, replyDelay, 0);
    const bool printTraffic = !parser.isSet(quiet);

    // A list, because each line keeps a reference to its device and a list does not move its
    // elements; a vector could relocate the first device when the second is added.
    std::list<sim::SimulatedDevice> devices;
    std::vector<sim::SimulatedLine *> lines;
    QStringList links;
    try {
        for (const auto kind : {sim::SimulatedDevice::Kind::Coin, sim::SimulatedDevice::Kind::Note}) {
            const bool isCoin = kind == sim::SimulatedDevice::Kind::Coin;
            if (!(isCoin ? runCoin : runNote))
                continue;
            sim::SimulatedDevice &device = devices.emplace_back(kind, deviceOptions);
            // Owned by the application object as its parent; the vector only borrows the pointer.
            auto *line = new sim::SimulatedLine(device, lineOptions, &app);
            lines.push_back(line);
            const QString name = device.name();
            if (printTraffic) {
                // name is captured by value, as the callback runs from the event loop, long after
                // this pass of the loop has ended.
                line->OnReceived = [name](const TCCTalkMessage &frame) {
                    tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("received")}, {QStringLiteral("device"), name},
                                          {QStringLiteral("header"), frame.Header}, {QStringLiteral("bytes"), byteArray(frame)}});
                };
                line->OnReplied = [name](const TCCTalkMessage &reply, const QString &fate) {
                    tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("replied")}, {QStringLiteral("device"), name},
                                          {QStringLiteral("bytes"), byteArray(reply)}, {QStringLiteral("fate"), fate}});
                };
            }
            QString linkPath = parser.value(isCoin ? coinLink : noteLink);
            if (linkPath.isEmpty())
                linkPath = parser.value(link);
            if (!linkPath.isEmpty()) {
                // The link is made before the ready line is printed, so a program that waits for
                // that line can open the link at once.
                makeLink(line->devicePath(), linkPath);
                links << linkPath;
            }
            // insert replaces the event key, so the ready line has the same fields as a later
            // status reply, plus the link if there is one.
            QJsonObject ready = sim::deviceStatus(*line);
            ready.insert(QStringLiteral("event"), QStringLiteral("ready"));
            if (!linkPath.isEmpty())
                ready.insert(QStringLiteral("link"), linkPath);
            tools::writeJsonLine(ready);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quaylo-cctalk-sim: %s\n", error.what());
        return 1;
    }

    sim::SimCommands commands(lines);
    // Shared by standard input and the control socket, so a command from either is reported as a
    // JSON line; the result is also returned for the socket to pass to its client. A blank line
    // gives an empty object and prints nothing.
    const auto runCommand = [&commands](const QString &text) {
        const QJsonObject result = commands.run(text);
        if (!result.isEmpty())
            tools::writeJsonLine(result);
        // Asked after the result is written, so the quit event is still printed. This only ends
        // the event loop, leaving the cleanup after exec to run.
        if (commands.quitRequested())
            QCoreApplication::quit();
        return result;
    };
    tools::readStandardInputLines([runCommand](const QString &text) { runCommand(text); });

    QLocalServer controlServer;
    if (parser.isSet(control)) {
        // A run that crashed can leave its socket file behind, and listen would then fail because
        // the name is taken.
        QLocalServer::removeServer(parser.value(control));
        if (!controlServer.listen(parser.value(control)))
            tools::usageError(QStringLiteral("cannot listen on %1: %2").arg(parser.value(control), controlServer.errorString()));
        QObject::connect(&controlServer, &QLocalServer::newConnection, &controlServer, [&controlServer, runCommand] {
            // One signal may stand for several waiting clients, so the loop takes them until none
            // is left.
            while (QLocalSocket *client = controlServer.nextPendingConnection()) {
                // The socket is a child of the server, so without this closed clients would pile
                // up until exit.
                QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
                QObject::connect(client, &QLocalSocket::readyRead, client, [client, runCommand] {
                    // readyRead can bring half a line or several: only complete lines are run, in
                    // order, and a partial one stays buffered until the rest comes. A blank line
                    // is answered too, with an empty object.
                    while (client->canReadLine())
                        client->write(json::line(runCommand(QString::fromUtf8(client->readLine()))));
                    // At once: a client that has said all it will say may close before we would.
                    client->flush();
                    // A client that never ends its line gets no more room than a command needs.
                    if (client->bytesAvailable() > 4096)
                        client->abort();
                });
            }
        });
    }

    // Returns once the event loop is told to quit; the links go only then, since a host may open
    // them as long as the loop runs.
    const int result = QCoreApplication::exec();
    for (const QString &path : links)
        QFile::remove(path);
    return result;
}
