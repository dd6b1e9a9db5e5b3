// The terminal service as a process, with what it works with: a private settings store, a private
// cupsd with CUPS's stock policy, a stand-in systemd on a private system bus, and kiosks played
// by quaylo-diag. The link is a local socket in the test's folder; the announcement's port is
// fixed (7469): the test run gives these tests a network namespace of their own when it is taken.
#include "StandInSystemService.h"
#include "support/JsonLineProcess.h"

#include "platform/ServiceControl.h"
#include "protocol/FrameFormat.h"
#include "protocol/ProtocolConstants.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Runs a shell command with the given environment; its output, trimmed.
QString shell(const QString &command, const QProcessEnvironment &environment)
{
    // Neither the exit status nor standard error is looked at, so a failed command shows up just
    // as missing or odd text. Callers therefore test what comes back: the socket path, the job
    // number, the printer's state.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Listening TCP sockets or bound UDP sockets on a port, as "address:port" in the kernel's hex.
QStringList socketsOnPort(const char *table, quint16 port, bool listeningOnly)
{
    QFile file(QString::fromLatin1(table));
    QStringList found;
    // An unreadable table gives the same empty list as a port that nobody uses.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // The kernel prints ports as four upper-case hex digits: 7469 becomes ":1D2D". The colon ties
    // the match to the whole port, not to the tail of a longer number.
    const QString suffix = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    // The first line holds the column headings.
    file.readLine();
    while (!file.atEnd()) {
        // The columns are padded with varying numbers of spaces; dropping empty parts keeps the
        // local address at index 1 and the state at index 3.
        const QStringList fields = QString::fromLatin1(file.readLine()).split(u' ', Qt::SkipEmptyParts);
        // State 0A is LISTEN in the TCP table. Bound UDP sockets don't have it, so callers asking
        // about UDP pass false for listeningOnly. The size check comes first because it makes both
        // indexes valid.
        if (fields.size() > 3 && fields[1].endsWith(suffix) && (!listeningOnly || fields[3] == u"0A"))
            found << fields[1];
    }
    return found;
}

// Both fields must match on the same line. A missing field reads as an empty string, so lines of
// other kinds simply don't match.
bool isLinkMessage(const QJsonObject &line, const char *event, const char *command)
{
    return line[QStringLiteral("event")].toString() == QLatin1String(event)
           && line[QStringLiteral("command")].toString() == QLatin1String(command);
}

bool linkUp(const QJsonObject &line)
{
    return line[QStringLiteral("event")].toString() == u"localLink" && line[QStringLiteral("connected")].toBool();
}

// A localLink line without a "connected" field would count as down, since a missing value converts
// to false.
bool linkDown(const QJsonObject &line)
{
    return line[QStringLiteral("event")].toString() == u"localLink" && !line[QStringLiteral("connected")].toBool();
}

// Waits until the service has closed the kiosk's link twice: coming up again in between, the link
// sent every record the kiosk held, and the service had them before it closed it.
bool refusedAgain(JsonLineProcess &kiosk)
{
    // The count covers the kiosk's whole output, so the first close, which callers have already
    // waited for before writing their command, is one of the two. The second one can come only
    // after a reconnect.
    return QTest::qWaitFor([&] {
        kiosk.waitFor(linkDown, 0);
        return kiosk.count(linkDown) >= 2;
    }, 15000);
}

// announce() sends over loopback from this machine, hence the sender's address expected here.
bool addressRelayed(const QJsonObject &line)
{
    return isLinkMessage(line, "localLinkReceived", "cmdServerIPData") && line[QStringLiteral("address")].toString() == u"127.0.0.1";
}

class TerminalService : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(m_systemd.start({}), QString());
        // What the template lacks, as systemd answers it.
        for (const auto &[name, in, out, code] : std::initializer_list<std::array<const char *, 4>>{
                 {"MaskUnitFiles", "asbb", "a(sss)", "ret = []"},
                 {"UnmaskUnitFiles", "asb", "a(sss)", "ret = []"},
                 {"Reload", "", "", ""}})
            ASSERT_EQ(m_systemd.addManagerMethod(QLatin1String(name), QLatin1String(in), QLatin1String(out), QLatin1String(code)), QString());

        // Not in a private folder: cupsd runs its backends as the lp user.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        m_cupsDir = m_dir.filePath(QStringLiteral("cups"));
        environment = m_systemd.environment;
        environment.insert(QStringLiteral("QUAYLO_CUPS_POLICY"), QStringLiteral("stock"));
        const QString socket = shell(QStringLiteral(QUAYLO_SOURCE_DIR "/scripts/private-cups ") + m_cupsDir, environment);
        // The script prints the path of its socket. If it failed, the text is no existing file and
        // the test stops here.
        ASSERT_TRUE(QFile::exists(socket)) << "no private cupsd";
        // CUPS's own variable: it points the client tools lp and lpstat at the private daemon, not
        // at the machine's.
        environment.insert(QStringLiteral("CUPS_SERVER"), socket);
        environment.insert(QStringLiteral("QUAYLO_REGISTRY"), m_dir.filePath(QStringLiteral("registry.db")));
        link = m_dir.filePath(QStringLiteral("run/service.sock"));
        environment.insert(QStringLiteral("QUAYLO_SERVICE_SOCKET"), link);
    }

    void TearDown() override
    {
        // The service goes before cupsd, because on its way out it still resumes the queues it
        // paused.
        stopService();
        shell(QStringLiteral(QUAYLO_SOURCE_DIR "/scripts/private-cups stop ") + m_cupsDir, environment);
    }

    // Changes the store from outside, as another process would, so it also works while the service
    // is running. The tool has finished when this returns, so a service started next finds the
    // value in place.
    void setFindServer(bool on)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(QUAYLO_REGISTRY_PATH), {QStringLiteral("set"), QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Mervane"),
                                                          QStringLiteral("FindServer"), QStringLiteral("--dword"),
                                                          on ? QStringLiteral("1") : QStringLiteral("0")});
        ASSERT_TRUE(tool.waitForFinished(10000) && tool.exitCode() == 0);
    }

    // Started and listening on the link.
    bool startService()
    {
        // The environment is copied here; later inserts don't reach a running service.
        m_service.setProcessEnvironment(environment);
        m_service.setProcessChannelMode(QProcess::ForwardedChannels);
        m_service.start(QStringLiteral(QUAYLO_SERVICE_PATH), {});
        // The socket file appearing is the sign that kiosks can connect; a started process alone
        // doesn't show that.
        return m_service.waitForStarted(5000) && QTest::qWaitFor([this] { return QFile::exists(link); }, 10000);
    }

    void stopService()
    {
        // Makes a second call harmless: some tests stop the service themselves and TearDown calls
        // this again. It also covers a SetUp that failed before any service ran.
        if (m_service.state() == QProcess::NotRunning)
            return;
        m_service.terminate(); // SIGTERM, as systemd stops it
        if (!m_service.waitForFinished(10000))
            m_service.kill();
    }

    // A kiosk with its link to the service; `asUser` runs it under another account.
    std::unique_ptr<JsonLineProcess> startKiosk(const QString &asUser = {}, const QString &server = QStringLiteral("127.0.0.1:1"))
    {
        // The default server address is for tests that need just the local link; a test that needs
        // a registered kiosk passes the simulator's address.
        const QStringList diag{QStringLiteral(QUAYLO_DIAG_PATH), QStringLiteral("--server"), server, QStringLiteral("--local-link")};
        auto kiosk = std::make_unique<JsonLineProcess>(asUser.isEmpty() ? diag.front() : QStringLiteral("setpriv"));
        kiosk->setEnvironment(environment);
        // Without an account, diag's first entry is the program and the rest its arguments. With
        // one, setpriv is the program and the whole of diag, path included, follows its options as
        // the command to run. Changing the account needs root, and setpriv wants to be told what
        // to do with supplementary groups when the group is changed.
        const QStringList arguments = asUser.isEmpty() ? diag.mid(1)
                                                       : QStringList{QStringLiteral("--reuid=") + asUser, QStringLiteral("--regid=nogroup"),
                                                                     QStringLiteral("--clear-groups")} + diag;
        // EXPECT, because the ASSERT macros can't be used in a function that returns a value.
        EXPECT_TRUE(kiosk->start(arguments));
        return kiosk;
    }

    // Returns the tool's output as printed, so callers look for a part of it. A value that can't
    // be read gives whatever the tool left on standard output, possibly nothing.
    QString storedValue(const QString &key, const QString &name)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(QUAYLO_REGISTRY_PATH), {QStringLiteral("get"), key, name});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    QString printerState(const char *queue) { return shell(QStringLiteral("lpstat -p ") + QLatin1String(queue), environment); }

    QProcessEnvironment environment;
    QString link;
    StandInSystemd m_systemd;
    QString m_cupsDir;

private:
    QTemporaryDir m_dir;
    // Declared last and so destroyed first: a service still alive is ended before its temporary
    // folder is removed.
    QProcess m_service;
};

// systemd's end of the notification socket: the datagrams the service sends it.
class NotifySocket
{
public:
    // Bound in the constructor, so the object must exist before the service starts. From then on
    // the kernel queues the datagrams, and next() may be called later, even after the sender has
    // gone. If socket() fails, bind() fails on the bad descriptor too and `bound` stays false.
    explicit NotifySocket(const QString &path) : m_fd(socket(AF_UNIX, SOCK_DGRAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        // At most one byte less than the field is copied, which leaves the zero from the
        // initialisation as terminator. A longer path would be cut, so callers keep it short.
        std::memcpy(address.sun_path, bytes.constData(), std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), sizeof address.sun_path - 1));
        bound = bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~NotifySocket() { close(m_fd); }

    // The next datagram, or nothing within the time.
    QByteArray next(int timeoutMs)
    {
        pollfd wait{m_fd, POLLIN, 0};
        // A timeout (0) and an error (-1) both end as an empty result.
        if (poll(&wait, 1, timeoutMs) != 1)
            return {};
        char buffer[512];
        // One recv takes one datagram, so two messages don't run together and the tests can
        // compare the whole text.
        const ssize_t length = recv(m_fd, buffer, sizeof buffer, 0);
        return length > 0 ? QByteArray(buffer, length) : QByteArray();
    }

    bool bound = false;

private:
    int m_fd;
};

// Sends to loopback's broadcast address, so the announcement stays on this machine. UDP gives no
// answer: whether it was heard shows in what the kiosks print.
void announce(const QByteArray &datagram)
{
    QUdpSocket socket;
    socket.writeDatagram(datagram, QHostAddress(QStringLiteral("127.255.255.255")), 7469);
}

} // namespace

TEST_F(TerminalService, ListensOnItsLocalSocketOnlyAndRelaysTheServersAnnouncementToEveryKiosk)
{
    // Whoever listens on the link's old TCP port, by any address, hears nothing from a kiosk.
    QTcpServer impostor4, impostor6;
    // Both addresses are held before the service and the kiosks start, so an attempt to use the
    // old port would land here.
    ASSERT_TRUE(impostor4.listen(QHostAddress::LocalHost, 7468));
    ASSERT_TRUE(impostor6.listen(QHostAddress::LocalHostIPv6, 7468));
    ASSERT_TRUE(startService());
    // Looks at the folder, not the socket: whoever can write to the folder could replace the
    // socket with one of their own.
    EXPECT_EQ(QFileInfo(QFileInfo(link).path()).permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    auto first = startKiosk();
    auto second = startKiosk();
    // Both links must be up before the announcement goes out, or a late kiosk could look like a
    // missing relay.
    ASSERT_TRUE(first->waitFor(linkUp));
    ASSERT_TRUE(second->waitFor(linkUp));

    announce(QByteArray(quaylo::StaffIdentifier) + '\n'); // not the identifier
    announce(quaylo::StaffIdentifier);
    ASSERT_TRUE(first->waitFor(addressRelayed));
    ASSERT_TRUE(second->waitFor(addressRelayed));
    // Two datagrams were sent; had the one with the extra newline been accepted too, there would
    // be a second relay.
    EXPECT_EQ(first->count(addressRelayed), 1u);
    EXPECT_FALSE(impostor4.hasPendingConnections() || impostor6.hasPendingConnections());

    // A frame far longer than any record of the link closes that peer only.
    QLocalSocket flooder;
    flooder.connectToServer(link);
    ASSERT_TRUE(flooder.waitForConnected(5000));
    flooder.write(quaylo::framing::buildFrame(QByteArray(1024 * 1024, 'x')));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flooder.state() == QLocalSocket::UnconnectedState; }, 10000));

    // The counts go from 1 to 2 on the links opened at the start, which shows that they outlived
    // the flooder's.
    announce(quaylo::StaffIdentifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->count(addressRelayed) == 2 && second->count(addressRelayed) == 2; }, 10000))
        << "the kiosks were cut off too";
}

TEST_F(TerminalService, TellsSystemdWhenItIsReadyAndWhenItStops)
{
    // The process number keeps simultaneous test runs apart. A file left over under the same name
    // is removed first, because bind() refuses an existing path.
    const QString path = QDir::temp().filePath(QStringLiteral("quaylo-notify-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    NotifySocket systemd(path);
    ASSERT_TRUE(systemd.bound);
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), path);
    ASSERT_TRUE(startService());
    EXPECT_EQ(systemd.next(5000), "READY=1");
    stopService();
    // Datagrams come out in the order sent, so this also shows that nothing was sent between the
    // two messages.
    EXPECT_EQ(systemd.next(5000), "STOPPING=1");
    QFile::remove(path);
}

TEST_F(TerminalService, HearsAnnouncementsOnlyWhileTheTerminalLooksForItsServer)
{
    // Stored before the start, so the service sees the setting off from its first look.
    setFindServer(false);
    ASSERT_TRUE(startService());
    EXPECT_TRUE(socketsOnPort("/proc/net/udp", 7469, false).isEmpty());

    // The service isn't restarted: it has to notice the changed value by itself.
    setFindServer(true);
    EXPECT_TRUE(QTest::qWaitFor([] { return !socketsOnPort("/proc/net/udp", 7469, false).isEmpty(); }, 10000))
        << "the next server tick opens the listener";
}

TEST_F(TerminalService, SwitchesCtrlAltDelOffOnceAndOnlyForTheKioskAccount)
{
    ASSERT_TRUE(startService());
    auto stranger = startKiosk(QStringLiteral("nobody"));
    ASSERT_TRUE(stranger->waitFor(linkDown)) << "the service did not close the link of another account";
    stranger->write("bus 50");
    ASSERT_TRUE(refusedAgain(*stranger));
    // Means something only after refusedAgain(): by then the command has reached the service, so a
    // missing call shows refusal, not delay.
    EXPECT_FALSE(m_systemd.calls().contains(u"MaskUnitFiles")) << "a process of another account was obeyed";

    auto kiosk = startKiosk();
    ASSERT_TRUE(kiosk->waitFor(linkUp));
    kiosk->write("bus 50");
    kiosk->write("bus 50");
    kiosk->write("bus 51"); // carried out after both: when it shows, the second one was handled
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_systemd.calls().contains(u"UnmaskUnitFiles"); }, 10000));
    const QString calls = m_systemd.calls();
    // The search is case-sensitive, so the "maskUnitFiles" inside "UnmaskUnitFiles" isn't counted
    // here.
    EXPECT_EQ(calls.count(u"MaskUnitFiles"), 1) << calls.toStdString();
    EXPECT_EQ(calls.count(u"UnmaskUnitFiles"), 1) << calls.toStdString();
    // One reload for the mask and one for the unmask; the repeated "bus 50" adds neither a mask
    // nor a reload.
    EXPECT_EQ(calls.count(u"Reload"), 2) << calls.toStdString();
    EXPECT_LT(calls.indexOf(u"MaskUnitFiles"), calls.indexOf(u"Reload"));
    EXPECT_TRUE(calls.contains(u"ctrl-alt-del.target")) << calls.toStdString();
}

TEST_F(TerminalService, AppliesTheKiosksPolicyChecksForItsOwnAccountOnly)
{
    QTemporaryDir policyRoot;
    // Set before the start, so that the service writes its policy files below this folder instead
    // of into the machine's own /etc.
    environment.insert(QStringLiteral("QUAYLO_POLICY_ROOT"), policyRoot.path());
    ASSERT_TRUE(startService());
    JsonLineProcess server(QStringLiteral(QUAYLO_SIM_PATH));
    // Port 0 lets the system pick a free port; the "listening" line tells which one it was.
    ASSERT_TRUE(server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")}));
    const auto listening = server.waitFor([](const QJsonObject &line) { return line[QStringLiteral("event")].toString() == u"listening"; });
    ASSERT_TRUE(listening);
    const QString address = QStringLiteral("127.0.0.1:%1").arg((*listening)[QStringLiteral("port")].toInt());
    const auto registered = [](const QJsonObject &line) {
        return line[QStringLiteral("event")].toString() == u"OnRegister" && line[QStringLiteral("registered")].toBool();
    };
    const QString rules = policyRoot.filePath(QStringLiteral("etc/polkit-1/rules.d/60-quaylo-policies.rules"));

    auto stranger = startKiosk(QStringLiteral("nobody"), address);
    // The stranger registers with the server like any kiosk, so what is refused afterwards is its
    // link to the service alone.
    ASSERT_TRUE(stranger->waitFor(registered));
    ASSERT_TRUE(stranger->waitFor(linkDown)) << "the service did not close the link of another account";
    stranger->write("security 27 1");
    ASSERT_TRUE(refusedAgain(*stranger));
    EXPECT_FALSE(QFile::exists(rules)) << "a process of another account was obeyed";

    auto kiosk = startKiosk({}, address);
    ASSERT_TRUE(kiosk->waitFor(registered));
    ASSERT_TRUE(kiosk->waitFor(linkUp));
    kiosk->write("security 12,27,31 1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(rules); }, 10000));
    QFile file(rules);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three checks were sent, but the rules file has to name just 27: the semicolon rules out a
    // list such as "checks 27,31;". The policies looked up below are kept in the store.
    EXPECT_TRUE(file.readAll().contains("checks 27;"));
    EXPECT_TRUE(QFile::exists(policyRoot.filePath(QStringLiteral("etc/dconf/db/quaylo.d/00-quaylo-policies"))));
    // The store shows them under the kiosk's own account (root here, uid 0).
    const QString users = QStringLiteral("HKEY_USERS\\0\\Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\");
    EXPECT_TRUE(storedValue(users + QStringLiteral("Explorer"), QStringLiteral("NoRun")).contains(u"1"));
    EXPECT_TRUE(storedValue(users + QStringLiteral("System"), QStringLiteral("DisableTaskMgr")).contains(u"1"));
}

TEST_F(TerminalService, KeepsIdleQueuesPausedCarriesOutPrintCommandsAndResumesOnStop)
{
    ASSERT_TRUE(startService());
    // "disabled" is lpstat's word for a paused queue. The service pauses it some time after its
    // socket appears, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return printerState("Receipts").contains(u"disabled"); }, 3000)) << printerState("Receipts").toStdString();

    // A held job: the kiosk's resume reaches the service, which releases it with its own rights
    // and resumes the queue.
    const QString submitted = shell(QStringLiteral("echo service-released | lp -d Office -H hold"), environment);
    // Takes the number out of lp's reply: "request id is Office-1 (1 file(s))" gives "1 (1
    // file(s))" after the first hyphen, and then "1" before the first space. If lp failed there is
    // no hyphen, and the empty result stops the test.
    const QString job = submitted.section(u'-', 1).section(u' ', 0, 0);
    ASSERT_FALSE(job.isEmpty()) << submitted.toStdString();
    auto kiosk = startKiosk();
    ASSERT_TRUE(kiosk->waitFor(linkUp));
    kiosk->write("print-command Office " + job.toUtf8() + " resume");
    const QString out = m_cupsDir + QStringLiteral("/out");
    // The names of the output files aren't known beforehand, so each round searches all of them
    // for the job's text.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const QString &file : QDir(out).entryList(QDir::Files)) {
            QFile printed(QDir(out).filePath(file));
            if (printed.open(QIODevice::ReadOnly) && printed.readAll().contains("service-released"))
                return true;
        }
        return false;
    }, 15000)) << "the job was not printed";

    // Stopped here and not left to TearDown, because lpstat needs cupsd still running to show what
    // the service left behind.
    stopService();
    EXPECT_TRUE(printerState("Receipts").contains(u"idle")) << printerState("Receipts").toStdString();
    EXPECT_TRUE(printerState("Office").contains(u"idle")) << printerState("Office").toStdString();
}

// The service manager's side on Linux: systemd over the (stand-in's) system bus.
TEST(SystemdServiceControl, TellsInstalledAndStateAndStartsAndStopsThroughJobs)
{
    StandInSystemd systemd;
    ASSERT_EQ(systemd.start({QStringLiteral("quaylo-service.service")}), QString());
    // Set in the test's own process, since the service control runs here and not in a child. It
    // must come before openServiceControl(), which connects to the bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemd.address().toUtf8());

    using quaylo::platform::ServiceState;
    std::string error;
    auto services = quaylo::platform::openServiceControl(error);
    ASSERT_TRUE(services) << error;
    EXPECT_FALSE(services->installed("other.service"));
    EXPECT_EQ(services->state("other.service"), ServiceState::Unknown);
    EXPECT_TRUE(services->installed("quaylo-service.service"));
    EXPECT_EQ(services->state("quaylo-service.service"), ServiceState::Stopped);
    EXPECT_TRUE(services->start("quaylo-service.service")) << "the job's end was not seen";
    // Checked without waiting: start() returns true once the job has ended, so the new state must
    // already be visible.
    EXPECT_EQ(services->state("quaylo-service.service"), ServiceState::Running);
    EXPECT_TRUE(services->stop("quaylo-service.service"));
    EXPECT_EQ(services->state("quaylo-service.service"), ServiceState::Stopped);

    // Installing enables the unit the package brought, and systemd reads its units again.
    ASSERT_EQ(systemd.addManagerMethod(QStringLiteral("EnableUnitFiles"), QStringLiteral("asbb"), QStringLiteral("ba(sss)"),
                                       QStringLiteral("ret = (True, [])")),
              QString());
    ASSERT_EQ(systemd.addManagerMethod(QStringLiteral("DisableUnitFiles"), QStringLiteral("asb"), QStringLiteral("a(sss)"),
                                       QStringLiteral("ret = []")),
              QString());
    ASSERT_EQ(systemd.addManagerMethod(QStringLiteral("Reload"), QString(), QString(), QString()), QString());
    EXPECT_TRUE(services->install("quaylo-service.service", "Quaylo Service", "/unused"));
    EXPECT_TRUE(services->uninstall("quaylo-service.service"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemd.calls().contains(u"DisableUnitFiles"); }, 5000));
    const QString calls = systemd.calls();
    const qsizetype enabled = calls.indexOf(u"EnableUnitFiles");
    EXPECT_GE(enabled, 0) << calls.toStdString();
    // The search begins at the enable call, because the starting and stopping above may have put
    // the unit's name in the log already.
    EXPECT_GT(calls.indexOf(u"quaylo-service.service", enabled), enabled) << calls.toStdString();
    // One reload for the install and one for the uninstall.
    EXPECT_EQ(calls.count(u"Reload"), 2) << calls.toStdString();
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}
