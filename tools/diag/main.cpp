// quaylo-diag: a headless terminal for administrators and tests. It runs the terminal's remote
// client against a management server and prints every event and bus message as one JSON line.

#include "EventPrinter.h"
#include "StandardInputLines.h"
#include "ToolSupport.h"

#include "core/SystemActions.h"
#include "payment/TCoinMachine.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RecordJson.h"
#include "protocol/TRemoteClient.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QCoreApplication>
#include <QTimer>


using namespace quaylo;

namespace {

enum ExitCode { ExitOk = 0, ExitTimeout = 1, ExitRefused = 3 }; // 2: tools::ExitUsage

const char kDescription[] =
    "Runs the terminal's link to a management server without a screen and prints every event and bus\n"
    "message as one JSON line, e.g. {\"event\":\"OnRegister\",\"registered\":true}.\n"
    "\n"
    "Lines on standard input send requests: logout, products, session-info, transactions, user-data,\n"
    "message TEXT, code-credit CODE, insert AMOUNT, create-code, quit.\n"
    "\n"
    "Exit codes: 0 done (with --create-code: the code arrived), 1 --timeout ran out,\n"
    "2 wrong options, 3 the server refused the purchase or the coin machine refused the amount.";

// Carries out one request line from standard input.
void runRequest(const QString &line, TRemoteClient &client, TCoinMachine &coins)
{
    const QString trimmed = line.trimmed();
    const QString verb = trimmed.section(u' ', 0, 0).toLower();
    const QString argument = trimmed.section(u' ', 1).trimmed();
    if (verb == u"logout") {
        client.Logout();
    } else if (verb == u"products") {
        client.RequestProducts();
    } else if (verb == u"session-info") {
        client.RequestSessionInfo();
    } else if (verb == u"transactions") {
        client.RequestTransHistory();
    } else if (verb == u"user-data") {
        client.RequestUserData();
    } else if (verb == u"message") {
        client.SendMessage(TMessageRec{QString::fromLatin1(StaffIdentifier), argument});
    } else if (verb == u"code-credit") {
        client.AddCodeCredit(argument);
    } else if (verb == u"insert") {
        const auto amount = Currency::fromText(argument, u'.');
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("insert")},
                   {QStringLiteral("accepted"), amount && coins.InsertCoin(*amount)},
                   {QStringLiteral("credit"), coins.Credit().toString()}});
    } else if (verb == u"create-code") {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("createCode")},
                   {QStringLiteral("result"), enumName(client.CreateCodeFromCredit())}});
    } else if (verb == u"quit") {
        QCoreApplication::exit(ExitOk);
    } else if (!verb.isEmpty()) {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("unknownRequest")}, {QStringLiteral("line"), trimmed}});
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-diag"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Management server (port 7469 unless given)."),
                                    QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption guid(QStringLiteral("guid"), QStringLiteral("Terminal identity to register with."),
                                  QStringLiteral("GUID"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("PIN-kiosk password (visible to other local users; prefer --password-file)."),
                                      QStringLiteral("PASSWORD"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                          QStringLiteral("Read the PIN-kiosk password from the first line of a file."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption thinClient(QStringLiteral("thin-client"),
                                        QStringLiteral("Register with the user name and a hashed identity."));
    const QCommandLineOption siteTerminal(QStringLiteral("site-terminal"),
                                          QStringLiteral("Register as a site terminal instead of a PIN kiosk."));
    const QCommandLineOption createCode(QStringLiteral("create-code"),
                                        QStringLiteral("Once registered, put AMOUNT into the coin machine, buy a code, print it and exit."),
                                        QStringLiteral("AMOUNT"));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     QStringLiteral("End after this many seconds (exit 1 while a code is awaited, else 0)."),
                                     QStringLiteral("SECONDS"));
    const QCommandLineOption reconnect(QStringLiteral("reconnect-ms"), QStringLiteral("Reconnect interval."),
                                       QStringLiteral("MS"), QStringLiteral("10000"));
    const QCommandLineOption watchdog(QStringLiteral("watchdog-ms"),
                                      QStringLiteral("Drop the link after this long without a ping."),
                                      QStringLiteral("MS"), QStringLiteral("180000"));
    const QCommandLineOption profileKey(QStringLiteral("profile-key"),
                                        QStringLiteral("Key of the profile-text scrambler (default: the system's)."),
                                        QStringLiteral("NUMBER"), QString::number(DefaultProfileKey));
    parser.addOptions({server, guid, password, passwordFile, thinClient, siteTerminal, createCode, timeout, reconnect,
                       watchdog, profileKey});
    parser.process(app);

    if (!parser.isSet(server))
        tools::usageError(QStringLiteral("--server is required"));
    const QString serverText = parser.value(server);
    QString host = serverText;
    int port = ManagementServerPort;
    const qsizetype colon = serverText.lastIndexOf(u':');
    if (colon > 0 && !serverText.contains(u']') && serverText.count(u':') == 1) {
        bool ok = false;
        port = serverText.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            tools::usageError(QStringLiteral("bad port in --server %1").arg(serverText));
        host = serverText.left(colon);
    }
    auto store = std::make_shared<MemoryConfigSource>();
    store->setInteger(QStringLiteral("FindServer"), 0);
    store->setText(QStringLiteral("Server"), host);
    const TRemoteTerminalType terminalType = parser.isSet(siteTerminal) ? ttSiteTerminal : ttPrepaidPinKiosk;
    store->setText(terminalType == ttPrepaidPinKiosk ? QStringLiteral("QuayloGuid") : QStringLiteral("Guid"),
                   parser.value(guid));
    const QString secret =
        parser.isSet(passwordFile) ? tools::readSecretFile(parser.value(passwordFile)) : parser.value(password);
    store->setText(QStringLiteral("AuthorizationPassword"), secret);
    store->setInteger(QStringLiteral("ThinClient"), parser.isSet(thinClient) ? 1 : 0);
    store->setInteger(QStringLiteral("ProfileKey"), tools::keyOption(parser, profileKey));
    const int reconnectMs = tools::intOption(parser, reconnect, 1);
    const int watchdogMs = tools::intOption(parser, watchdog, 1);
    std::optional<Currency> purchase;
    if (parser.isSet(createCode)) {
        purchase = Currency::fromText(parser.value(createCode), u'.');
        if (!purchase || *purchase <= Currency())
            tools::usageError(QStringLiteral("--create-code wants a positive amount such as 2.50"));
    }

    TvnLocalConfig config;
    config.setTerminalType(terminalType);
    config.setSource(store);
    config.setServerPort(port);
    TRemoteClient client;
    TCoinMachine coins;
    client.setTerminalType(terminalType);
    client.setLocalConfig(&config);
    client.setCoinMachine(&coins);
    client.setReconnectInterval(reconnectMs);
    client.setWatchdogInterval(watchdogMs);
    coins.setRemoteClient(&client);
    diag::EventPrinter printer(client, tools::writeJsonLine);

    if (purchase) {
        // Buy once, on the first registration; a reconnect does not buy again.
        auto printRegister = client.OnRegister;
        client.OnRegister = [printRegister, &coins, amount = *purchase, bought = false](TRemoteClient &sender,
                                                                                       bool registered) mutable {
            printRegister(sender, registered);
            if (!registered || bought)
                return;
            bought = true;
            if (!coins.InsertCoin(amount)) {
                tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("insertRefused")}});
                QCoreApplication::exit(ExitRefused);
                return;
            }
            sender.CreateCodeFromCredit();
        };
        auto printCode = client.OnNewPrepaidCodeCreated;
        client.OnNewPrepaidCodeCreated = [printCode](TRemoteClient &sender, const TQuayloCode &code) {
            printCode(sender, code);
            QCoreApplication::exit(ExitOk);
        };
        auto printError = client.OnError;
        client.OnError = [printError](TRemoteClient &sender, TvnError error) {
            printError(sender, error);
            QCoreApplication::exit(ExitRefused);
        };
    }
    if (parser.isSet(timeout)) {
        bool ok = false;
        const double seconds = parser.value(timeout).toDouble(&ok);
        if (!ok || seconds <= 0)
            tools::usageError(QStringLiteral("--timeout wants seconds"));
        QTimer::singleShot(static_cast<int>(seconds * 1000), &app, [purchase] {
            tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("timeout")}});
            QCoreApplication::exit(purchase ? ExitTimeout : ExitOk);
        });
    }
    tools::readStandardInputLines([&client, &coins](const QString &line) { runRequest(line, client, coins); });

    // A diagnostic run never ends the administrator's own session: a server's shutdown, restart or
    // log-off command is reported instead of carried out.
    SetShutdownHelperLauncher([](const QString &program, const QStringList &arguments) {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("systemAction")},
                              {QStringLiteral("program"), program},
                              {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}});
    });

    client.Loaded();
    client.setActive(true);
    client.CheckConnection(); // the first attempt at once, then every reconnect interval
    return app.exec();
}
