// quaylo-diag: a headless terminal for administrators and tests. It runs the terminal's remote
// client against a management server and prints every event and bus message as one JSON line.

#include "EventPrinter.h"
#include "StandardInputLines.h"
#include "ToolSupport.h"
#include "core/CoreLog.h"

#include "core/MessageBus.h"
#include "core/SystemActions.h"
#include "payment/TCoinMachine.h"
#include "platform/MemoryRegistry.h"
#include "profile/TMervaneDocument.h"
#include "protocol/LocalServiceLink.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/RecordJson.h"
#include "protocol/TRemoteClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QTimer>

using namespace quaylo;

namespace {

enum ExitCode { ExitOk = 0, ExitTimeout = 1, ExitRefused = 3 }; // 2: tools::ExitUsage

const char kDescription[] =
    "Runs the terminal's link to a management server without a screen and prints every event and bus\n"
    "message as one JSON line, e.g. {\"event\":\"OnRegister\",\"registered\":true}.\n"
    "\n"
    "Without --server it runs as the terminal is configured: from the local settings store\n"
    "(QUAYLO_REGISTRY names its file on Linux). With --server the options below replace that store.\n"
    "\n"
    "Lines on standard input send requests: logout, products, session-info, transactions, user-data,\n"
    "message TEXT, code-credit CODE, insert AMOUNT, create-code, quit; with --local-link also\n"
    "bus CODE (e.g. 50: Ctrl+Alt+Del off), print-command PRINTER JOB pause|resume|delete|restart and\n"
    "security IDS [BY-ACCOUNT-TYPE] (policy checks, sent while registered with the server).\n"
    "\n"
    "Exit codes: 0 done (with --create-code: the code arrived), 1 --timeout ran out,\n"
    "2 wrong options, 3 the server refused the purchase or the coin machine refused the amount.";

struct DiagOptions
{
    std::shared_ptr<platform::Registry> registry;
    TRemoteTerminalType terminalType = ttPrepaidPinKiosk;
    int serverPort = ManagementServerPort;
    bool printConfig = false;
    bool localLink = false;
    int servicePort = 0;     // 0: the service's own endpoint
    QString serviceSocket;
    std::optional<Currency> purchase;
    std::optional<double> timeoutSeconds;
    int reconnectMs = 10000;
    int watchdogMs = 180000;
};

DiagOptions parseOptions(const QCoreApplication &app)
{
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
    const QCommandLineOption profileKey(QStringLiteral("profile-key"),
                                        QStringLiteral("Key of the profile-text scrambler (default: the system's)."),
                                        QStringLiteral("NUMBER"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Print every local setting as read, as one JSON object, and exit."));
    const QCommandLineOption localLink(QStringLiteral("local-link"),
                                       QStringLiteral("Also run the link to the terminal service and print its traffic."));
    const QCommandLineOption servicePort(QStringLiteral("service-port"),
                                         QStringLiteral("The terminal service on TCP 127.0.0.1:PORT instead of its own endpoint."),
                                         QStringLiteral("PORT"));
    const QCommandLineOption serviceSocket(QStringLiteral("service-socket"),
                                           QStringLiteral("The terminal service's local socket instead of its own endpoint."),
                                           QStringLiteral("PATH"));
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
    parser.addOptions({server, guid, password, passwordFile, thinClient, siteTerminal, profileKey, config, localLink,
                       servicePort, serviceSocket, createCode, timeout, reconnect, watchdog});
    parser.process(app);

    DiagOptions options;
    options.terminalType = parser.isSet(siteTerminal) ? ttSiteTerminal : ttPrepaidPinKiosk;
    options.printConfig = parser.isSet(config);
    options.localLink = parser.isSet(localLink);
    if (parser.isSet(servicePort))
        options.servicePort = tools::intOption(parser, servicePort, 1);
    options.serviceSocket = parser.value(serviceSocket);
    options.reconnectMs = tools::intOption(parser, reconnect, 1);
    options.watchdogMs = tools::intOption(parser, watchdog, 1);
    if (parser.isSet(createCode)) {
        options.purchase = Currency::fromText(parser.value(createCode), u'.');
        if (!options.purchase || *options.purchase <= Currency())
            tools::usageError(QStringLiteral("--create-code wants a positive amount such as 2.50"));
    }
    if (parser.isSet(timeout)) {
        bool ok = false;
        options.timeoutSeconds = parser.value(timeout).toDouble(&ok);
        if (!ok || *options.timeoutSeconds <= 0)
            tools::usageError(QStringLiteral("--timeout wants seconds"));
    }

    if (!parser.isSet(server)) {
        options.registry = platform::openSystemRegistry();
        return options;
    }
    // The options stand in for the store.
    const QString serverText = parser.value(server);
    QString host = serverText;
    const qsizetype colon = serverText.lastIndexOf(u':');
    if (colon > 0 && serverText.count(u':') == 1) {
        bool ok = false;
        options.serverPort = serverText.mid(colon + 1).toInt(&ok);
        if (!ok || options.serverPort <= 0 || options.serverPort > 65535)
            tools::usageError(QStringLiteral("bad port in --server %1").arg(serverText));
        host = serverText.left(colon);
    }
    options.registry = std::make_shared<platform::MemoryRegistry>();
    TvnLocalConfig store(nullptr, options.registry);
    store.setFindServer(false);
    store.setServer(host);
    if (options.terminalType == ttPrepaidPinKiosk)
        store.setQuayloGuid(parser.value(guid));
    else
        store.setGuid(parser.value(guid));
    store.setAuthorizationPassword(parser.isSet(passwordFile) ? tools::readSecretFile(parser.value(passwordFile))
                                                              : parser.value(password));
    store.setThinClient(parser.isSet(thinClient));
    if (parser.isSet(profileKey))
        store.setProfileKey(static_cast<int>(tools::keyOption(parser, profileKey)));
    return options;
}

QJsonObject configJson(const TvnLocalConfig &config)
{
    QJsonObject values;
    for (const auto &[name, value] : config.AllValues())
        values.insert(name, QJsonValue::fromVariant(value));
    values.insert(QStringLiteral("TerminalGuid"), config.TerminalGuid());
    values.insert(QStringLiteral("ServerAddress"), config.ServerAddress());
    values.insert(QStringLiteral("ServerPort"), config.ServerPort());
    return values;
}

// Carries out one request line from standard input.
void runRequest(const QString &line, TRemoteClient &client, TCoinMachine &coins, LocalServiceLink &link)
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
    } else if (verb == u"bus") {
        bool ok = false;
        const uint code = argument.toUInt(&ok);
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("bus")}, {QStringLiteral("code"), argument},
                              {QStringLiteral("broadcast"), ok && BroadcastBusMessage(code)}});
    } else if (verb == u"print-command") {
        // PRINTER JOB pause|resume|delete|restart
        const QStringList words = argument.split(u' ', Qt::SkipEmptyParts);
        static const QStringList commands{QStringLiteral("pause"), QStringLiteral("resume"), QStringLiteral("delete"),
                                          QStringLiteral("restart")};
        const qsizetype command = words.size() == 3 ? commands.indexOf(words[2].toLower()) : -1;
        bool ok = false;
        const int job = words.value(1).toInt(&ok);
        if (command < 0 || !ok)
            tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("unknownRequest")}, {QStringLiteral("line"), trimmed}});
        else
            link.SendPrintCommand(words[0], QString(), job, static_cast<TPrintCommand>(command + 1));
    } else if (verb == u"security") {
        // IDS [BY-ACCOUNT-TYPE]: the profile's policy checks, as the kiosk sends them on a profile.
        SecuritySettings security;
        security.WinSecurityIds = argument.section(u' ', 0, 0);
        security.WinSecurityByAccountType = argument.section(u' ', 1, 1).toInt();
        link.SendSecurity(security);
    } else if (verb == u"quit") {
        QCoreApplication::exit(ExitOk);
    } else if (!verb.isEmpty()) {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("unknownRequest")}, {QStringLiteral("line"), trimmed}});
    }
}

// Buys once, on the first registration (a reconnect does not buy again), and ends the program
// when the code arrives or the server refuses. It listens next to the printer, after it.
std::vector<Subscription> wirePurchase(TRemoteClient &client, TCoinMachine &coins, Currency amount)
{
    std::vector<Subscription> listening;
    listening.push_back(
        client.OnRegister.subscribe([&coins, amount, bought = false](TRemoteClient &sender, bool registered) mutable {
            if (!registered || bought)
                return;
            bought = true;
            if (!coins.InsertCoin(amount)) {
                tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("insertRefused")}});
                QCoreApplication::exit(ExitRefused);
                return;
            }
            sender.CreateCodeFromCredit();
        }));
    listening.push_back(client.OnNewPrepaidCodeCreated.subscribe(
        [](TRemoteClient &, const TQuayloCode &) { QCoreApplication::exit(ExitOk); }));
    listening.push_back(
        client.OnError.subscribe([](TRemoteClient &, TvnError) { QCoreApplication::exit(ExitRefused); }));
    return listening;
}

void printLocalLink(LocalServiceLink &link)
{
    const auto print = [](const char *event, TSessionCommand command, const QByteArray &payload) {
        QJsonObject line = json::describeLocalLinkMessage(command, payload);
        line.insert(QStringLiteral("event"), QString::fromLatin1(event));
        tools::writeJsonLine(line);
    };
    link.OnSent = [print](TSessionCommand command, const QByteArray &payload) { print("localLinkSent", command, payload); };
    link.OnReceived = [print](TSessionCommand command, const QByteArray &payload) {
        print("localLinkReceived", command, payload);
    };
    link.OnLinkChange = [](bool connected) {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("localLink")}, {QStringLiteral("connected"), connected}});
    };
}

} // namespace

int main(int argc, char **argv)
{
    useLogFormat();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-diag"));
    const DiagOptions options = parseOptions(app);

    TvnLocalConfig config(nullptr, options.registry);
    config.setTerminalType(options.terminalType);
    config.setServerPort(options.serverPort);
    if (options.printConfig) {
        tools::writeJsonLine(configJson(config));
        return ExitOk;
    }

    TRemoteClient client;
    TCoinMachine coins;
    TMervaneDocument profile;
    client.setMervaneDocument(&profile);
    client.setTerminalType(options.terminalType);
    client.setLocalConfig(&config);
    client.setCoinMachine(&coins);
    client.setReconnectInterval(options.reconnectMs);
    client.setWatchdogInterval(options.watchdogMs);
    coins.setRemoteClient(&client);
    diag::EventPrinter printer(client, tools::writeJsonLine);
    const std::vector<Subscription> purchase =
        options.purchase ? wirePurchase(client, coins, *options.purchase) : std::vector<Subscription>();
    // A new discovered address reaches the remote client as it would in the kiosk.
    config.OnChange = [&client](TvnLocalConfig &) { client.Reinitialize(); };

    // A diagnostic run never ends the administrator's own session: a server's shutdown, restart or
    // log-off command is reported instead of carried out.
    SetShutdownHelperLauncher([](const QString &program, const QStringList &arguments) {
        tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("systemAction")},
                              {QStringLiteral("program"), program},
                              {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}});
        return true;
    });

    LocalServiceLink link;
    if (options.localLink) {
        link.setRemoteClient(&client);
        link.setLocalConfig(&config);
        if (options.servicePort > 0) {
            link.ServiceClientSocket().setLocalPath({});
            link.ServiceClientSocket().setHost(QStringLiteral("127.0.0.1"));
            link.ServiceClientSocket().setPort(options.servicePort);
        } else if (!options.serviceSocket.isEmpty()) {
            link.ServiceClientSocket().setLocalPath(options.serviceSocket);
        }
        printLocalLink(link);
        link.Start();
    }

    if (options.timeoutSeconds) {
        QTimer::singleShot(static_cast<int>(*options.timeoutSeconds * 1000), &app, [purchase = options.purchase] {
            tools::writeJsonLine({{QStringLiteral("event"), QStringLiteral("timeout")}});
            QCoreApplication::exit(purchase ? ExitTimeout : ExitOk);
        });
    }
    tools::readStandardInputLines([&client, &coins, &link](const QString &line) { runRequest(line, client, coins, link); });

    client.Loaded();
    client.setActive(true);
    client.CheckConnection(); // the first attempt at once, then every reconnect interval
    return app.exec();
}
