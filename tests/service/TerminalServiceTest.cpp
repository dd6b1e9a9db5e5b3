#include "service/TQuayloService.h"

#include "service/ConnectedNetwork.h"

#include "platform/MemoryRegistry.h"
#include "protocol/FrameFormat.h"
#include "protocol/FrameReassembler.h"
#include "protocol/LocalLinkRecords.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/SessionCommand.h"
#include "support/FakeSpooler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

using namespace quaylo;

class RecordingSwitch : public platform::CtrlAltDelSwitch
{
public:
    explicit RecordingSwitch(std::vector<bool> &calls) : m_calls(calls) {}
    bool setEnabled(bool enabled) override
    {
        m_calls.push_back(enabled);
        return true;
    }

private:
    std::vector<bool> &m_calls;
};

class RecordingPolicies : public SecurityPolicyManager
{
public:
    RecordingPolicies(const char *name, std::vector<std::pair<std::string, SecurityPolicyRequest>> &calls) : m_name(name), m_calls(calls) {}
    QString ApplyFor(const SecurityPolicyRequest &request) override
    {
        m_calls.emplace_back(m_name, request);
        return failure;
    }
    QString failure;

private:
    std::string m_name;
    std::vector<std::pair<std::string, SecurityPolicyRequest>> &m_calls;
};

// A kiosk's end of the link, as raw frames.
class KioskEnd
{
public:
    explicit KioskEnd(const QString &path)
    {
        m_socket.connectToServer(path);
        QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] {
            m_frames.feed(m_socket.readAll(), [this](const QByteArray &message) { received.push_back(message); });
        });
    }
    bool connected() { return m_socket.waitForConnected(5000); }
    void send(TSessionCommand command, const QByteArray &record) { m_socket.write(framing::buildFrame(buildMessage(command, record))); }
    bool closed() const { return m_socket.state() == QLocalSocket::UnconnectedState; }

    std::vector<QByteArray> received;

private:
    QLocalSocket m_socket;
    FrameReassembler m_frames;
};

class TerminalService : public testing::Test
{
protected:
    void start()
    {
        auto fake = std::make_unique<test::FakeSpooler>();
        spooler = fake.get();
        fake->printerList = {{"Laser", "usb://x", "", ""}, {"\\\\office\\Shared", "", "office", "Shared"},
                                {"Busy", "usb://y", "", ""}, {"Stopped", "usb://z", "", "", true}};
        fake->jobList = {platform::SpoolJob{7, "Busy", "localhost", "kiosk"}, platform::SpoolJob{8, "Busy", "localhost", "guest"}};
        TQuayloService::Parts parts;
        parts.spooler = std::move(fake);
        parts.ctrlAltDel = std::make_unique<RecordingSwitch>(switchCalls);
        if (!systemPeerLookup) {
            parts.peerAccount = [this](const QIODevice &) { return peer; };
            parts.accountActions.accountId = [](const std::string &name) {
                return name == "kiosk" ? std::optional<std::string>("1001") : std::nullopt;
            };
        }
        service = std::make_unique<TQuayloService>(registry, std::move(parts));
        service->LocalConfig.setKioskAccount(kioskAccount);
        service->ServerSocket.setLocalPath(link);
        service->UdpPort = 0;
        service->AddSecurityPolicyManager(&first);
        service->AddSecurityPolicyManager(&second);
        service->ServiceCreate();
        ASSERT_TRUE(service->ServerSocket.Active());
    }

    QTemporaryDir folder;
    QString link = folder.filePath(QStringLiteral("service.sock"));
    QString kioskAccount = QStringLiteral("kiosk");
    bool systemPeerLookup = false;
    std::shared_ptr<platform::Registry> registry = std::make_shared<platform::MemoryRegistry>();
#ifdef Q_OS_WIN
    // The kiosk runs as the customer's account itself.
    std::optional<platform::PeerAccount> peer = platform::PeerAccount{"kiosk", "1001", false};
#else
    // The kiosk program runs under an account of its own and acts for the customer's.
    std::optional<platform::PeerAccount> peer = platform::PeerAccount{"quaylo", "999", false};
#endif
    std::vector<bool> switchCalls;
    std::vector<std::pair<std::string, SecurityPolicyRequest>> policyCalls;
    RecordingPolicies first{"32-bit", policyCalls};
    RecordingPolicies second{"64-bit", policyCalls};
    test::FakeSpooler *spooler = nullptr;
    std::unique_ptr<TQuayloService> service;
};

TCtrlAltDelRec ctrlAltDel(qint32 sequence, bool lock)
{
    TCtrlAltDelRec record;
    record.Sequence = sequence;
    record.Lock = lock;
    return record;
}

// Whether a datagram sent from 127.0.0.2 arrives as sent from there: Wine reports every loopback
// sender as 127.0.0.1.
bool loopbackSendersKeepTheirAddress()
{
    QUdpSocket receiver;
    QUdpSocket sender;
    if (!receiver.bind(QHostAddress::LocalHost, 0) || !sender.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        return false;
    sender.writeDatagram(QByteArrayLiteral("probe"), QHostAddress::LocalHost, receiver.localPort());
    return receiver.waitForReadyRead(2000)
           && receiver.receiveDatagram().senderAddress() == QHostAddress(QStringLiteral("127.0.0.2"));
}

} // namespace

TEST_F(TerminalService, PoliciesAreAppliedForTheConnectedKiosksOwnAccountByEveryManagerInOrder)
{
    start();
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    TSysSecurityRec record;
    record.Sequence = 3;
    record.UserSID = QStringLiteral("S-1-5-21-1-2-3-500"); // someone else's account
    record.SecurityIds = QStringLiteral("1,5,12");
    record.DisabledDrives = 4;
    record.RestrictedAccount = true;
    kiosk.send(cmdExecSysSecurityData, encodeRecord(record));
    ASSERT_TRUE(QTest::qWaitFor([&] { return policyCalls.size() == 2; }, 5000));
    EXPECT_EQ(policyCalls[0].first, "32-bit");
    EXPECT_EQ(policyCalls[1].first, "64-bit");
    const SecurityPolicyRequest &request = policyCalls[0].second;
    EXPECT_EQ(request.account, u"kiosk");
    EXPECT_EQ(request.accountId, u"1001");
    EXPECT_EQ(request.SecurityIds, u"1,5,12");
    EXPECT_EQ(request.DisabledDrives, 4);
    EXPECT_TRUE(request.RestrictedAccount);
}

TEST_F(TerminalService, IgnoresUnfilledAndShortRecordsAndAKiosksOwnAddressRelay)
{
    start();
    KioskEnd kiosk(link);
    KioskEnd other(link);
    ASSERT_TRUE(kiosk.connected() && other.connected());

    kiosk.send(cmdExecCtrlAltDelData, encodeRecord(ctrlAltDel(0, true)));
    TSysSecurityRec unfilled;
    kiosk.send(cmdExecSysSecurityData, encodeRecord(unfilled));
    TSysSecurityRec filled;
    filled.Sequence = 9;
    kiosk.send(cmdExecSysSecurityData, encodeRecord(filled).left(100));
    kiosk.send(cmdServerIPData, encodeServerAddress(QStringLiteral("203.0.113.9")));
    kiosk.send(cmdExecCtrlAltDelData, encodeRecord(ctrlAltDel(1, true))); // handled after all of the above

    ASSERT_TRUE(QTest::qWaitFor([&] { return !switchCalls.empty(); }, 5000));
    EXPECT_EQ(switchCalls, std::vector<bool>{false});
    EXPECT_TRUE(policyCalls.empty());
    QTest::qWait(100);
    EXPECT_TRUE(other.received.empty()) << "a kiosk pointed the others at a server";
}

TEST_F(TerminalService, AThinClientKeepsCtrlAltDel)
{
    start();
    service->LocalConfig.setThinClient(true);
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    kiosk.send(cmdExecCtrlAltDelData, encodeRecord(ctrlAltDel(1, true)));
    TSysSecurityRec record;
    record.Sequence = 1;
    kiosk.send(cmdExecSysSecurityData, encodeRecord(record));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !policyCalls.empty(); }, 5000));
    EXPECT_TRUE(switchCalls.empty());
}

TEST_F(TerminalService, ClosesTheLinkOfAnotherAccountOrAnUnknownOne)
{
    std::vector<std::optional<platform::PeerAccount>> strangers{platform::PeerAccount{"guest", "1002", false},
                                                                std::nullopt};
#ifndef Q_OS_WIN
    strangers.emplace_back(platform::PeerAccount{"kiosk", "1001", false}); // the customer's own programs
#endif
    for (const std::optional<platform::PeerAccount> &stranger : strangers) {
        peer = stranger;
        start();
        KioskEnd kiosk(link);
        ASSERT_TRUE(kiosk.connected());
        kiosk.send(cmdExecCtrlAltDelData, encodeRecord(ctrlAltDel(1, true)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return kiosk.closed(); }, 5000));
        EXPECT_TRUE(switchCalls.empty());
        service.reset();
    }
}

TEST_F(TerminalService, PausesIdleLocalPrintersOnlyAndResumesEveryPrinterWhenItStops)
{
    start();
    service->Timer1Timer();
    EXPECT_EQ(spooler->done, std::vector<std::string>{"pause-printer Laser 0"});
    spooler->done.clear();
    service->ServiceDestroy();
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"resume-printer Laser 0", "resume-printer \\\\office\\Shared 0",
                                                        "resume-printer Busy 0", "resume-printer Stopped 0"}));
}

TPrintCommandRec printCommand(qint32 sequence, const char *printer, qint32 job, TPrintCommand command, const char *user = "")
{
    TPrintCommandRec record;
    record.Sequence = sequence;
    record.PrinterName = QString::fromLatin1(printer);
    record.UserFilter = QString::fromLatin1(user);
    record.JobId = job;
    record.Command = command;
    return record;
}

TEST_F(TerminalService, APrintCommandActsWithTheServicesRightsOnTheKioskAccountsOwnJobsOnly)
{
    start();
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    kiosk.send(cmdExecPrintData, encodeRecord(printCommand(1, "Busy", 8, pcDelete))); // the guest's job
    kiosk.send(cmdExecPrintData, encodeRecord(printCommand(2, "Busy", 7, pcResume)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spooler->done.size() >= 2; }, 5000));
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"release Busy 7", "resume-printer Busy 0"}));

#ifndef Q_OS_WIN
    // Run under an account of its own, the kiosk's own receipts are its to release too.
    spooler->done.clear();
    spooler->jobList.push_back(platform::SpoolJob{9, "Busy", "localhost", "quaylo"});
    kiosk.send(cmdExecPrintData, encodeRecord(printCommand(3, "Busy", 9, pcResume)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spooler->done.size() >= 2; }, 5000));
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"release Busy 9", "resume-printer Busy 0"}));
    spooler->jobList.pop_back();
#endif

    // "Cancel all", with no user or with another's: the kiosk account's jobs, never everyone's.
    for (const char *user : {"", "guest"}) {
        spooler->done.clear();
        kiosk.send(cmdExecPrintData, encodeRecord(printCommand(3, CancelAllPrinterName, 0, pcDelete, user)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !spooler->done.empty(); }, 5000)) << user;
        EXPECT_EQ(spooler->done, std::vector<std::string>{"cancel Busy 7"}) << user;
    }
}

TEST_F(TerminalService, ThePrivilegedAccountMayActOnAnyJob)
{
    peer = platform::PeerAccount{"root", "0", true};
    start();
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    kiosk.send(cmdExecPrintData, encodeRecord(printCommand(1, "Busy", 8, pcDelete)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spooler->done.empty(); }, 5000));
    EXPECT_EQ(spooler->done, std::vector<std::string>{"cancel Busy 8"});
}

// The kiosk program under an account of its own acts for the customer's account the settings
// name (every test here but on Windows), and for none when there is no such account.
TEST_F(TerminalService, AKioskRunApartIsRefusedWhenTheCustomersAccountDoesNotExist)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "on Windows the kiosk runs as the customer's account";
#endif
    kioskAccount = QStringLiteral("no-such-customer");
    start();
    KioskEnd refused(link);
    ASSERT_TRUE(refused.connected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.closed(); }, 5000));
}

// Who may use the link, as the kernel tells it: each peer connects under its own account, sends
// a Ctrl+Alt+Del request and closes before the service has even accepted it.
TEST_F(TerminalService, AdmitsTheKioskProgramAndRootByTheKernelsWordEvenWhenThePeerHasLeft)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Linux only: the peer's account of a local socket, as the kernel tells it";
#else
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as other accounts";
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                         | QFile::ExeOther));
    const QString frame = folder.filePath(QStringLiteral("frame"));
    QFile file(frame);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(framing::buildFrame(buildMessage(cmdExecCtrlAltDelData, encodeRecord(ctrlAltDel(1, true)))));
    file.close();
    QFile::setPermissions(frame, QFile::ReadOwner | QFile::ReadOther);

    struct Peer
    {
        const char *account; // "" for root
        bool obeyed;
    };
    // The kiosk program as nobody, for the customer's account daemon, which is refused itself.
    kioskAccount = QStringLiteral("daemon");
    systemPeerLookup = true;
    for (const Peer &each : {Peer{"nobody", true}, Peer{"daemon", false}, Peer{"bin", false}, Peer{"", true}}) {
        switchCalls.clear();
        start();
        service->Accounts()->setKioskProgramAccount(QStringLiteral("nobody"));
        QStringList command{QStringLiteral("socat"), QStringLiteral("-u"), QStringLiteral("OPEN:") + frame,
                            QStringLiteral("UNIX-CONNECT:") + link};
        if (*each.account)
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=") + QLatin1String(each.account),
                                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")}
                      + command;
        // Blocking: the service's loop does not run until the peer has connected, sent and gone.
        ASSERT_EQ(QProcess::execute(command.takeFirst(), command), 0) << each.account;
        QTest::qWait(300);
        EXPECT_EQ(switchCalls, each.obeyed ? std::vector<bool>{false} : std::vector<bool>{}) << each.account;
        service.reset();
    }
#endif
}

// Anyone on the site's network can announce: the first server heard is kept, and only the
// editor's forgetting it lets another in.
TEST_F(TerminalService, LearnsTheFirstServerThatAnnouncesItselfAndIgnoresOthersUntilItIsForgotten)
{
    if (!loopbackSendersKeepTheirAddress())
        GTEST_SKIP() << "this system does not tell loopback senders apart";
    start();
    ASSERT_EQ(service->UDPServer.state(), QAbstractSocket::BoundState);
    const quint16 port = service->UDPServer.localPort();
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    const auto announceFrom = [port](const char *address) {
        QUdpSocket sender;
        ASSERT_TRUE(sender.bind(QHostAddress(QString::fromLatin1(address)), 0));
        sender.writeDatagram(QByteArray(StaffIdentifier), QHostAddress::LocalHost, port);
    };
    const auto relayed = [&](std::size_t count) { return QTest::qWaitFor([&] { return kiosk.received.size() == count; }, 5000); };

    announceFrom("127.0.0.1");
    ASSERT_TRUE(relayed(1));
    EXPECT_EQ(decodeServerAddress(QByteArrayView(kiosk.received[0]).sliced(1)), u"127.0.0.1");
    EXPECT_EQ(service->LocalConfig.LearnedServer(), u"127.0.0.1");

    {
        LogCapture log;
        LogCapture::lines().clear();
        announceFrom("127.0.0.2");
        announceFrom("127.0.0.2");
        QTest::qWait(300);
        EXPECT_EQ(LogCapture::lines().filter(QStringLiteral("ignored an announcement from 127.0.0.2")).size(), 1)
            << "one line in each hour";
    }
    EXPECT_EQ(kiosk.received.size(), 1u) << "another sender was passed on";
    EXPECT_EQ(service->LocalConfig.LearnedServer(), u"127.0.0.1");

    ASSERT_TRUE(service->LocalConfig.setLearnedServer(QString())); // the editor forgot it
    announceFrom("127.0.0.2");
    ASSERT_TRUE(relayed(2));
    EXPECT_EQ(decodeServerAddress(QByteArrayView(kiosk.received[1]).sliced(1)), u"127.0.0.2");
    EXPECT_EQ(service->LocalConfig.LearnedServer(), u"127.0.0.2");
}

TEST(ConnectedNetwork, TakesOnlySendersOnANetworkOfTheReceivingInterface)
{
    int loopback = 0;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            loopback = interface.index();
    }
    ASSERT_GT(loopback, 0);
    EXPECT_TRUE(isOnConnectedNetwork(QHostAddress(QStringLiteral("127.0.0.9")), loopback));
    EXPECT_FALSE(isOnConnectedNetwork(QHostAddress(QStringLiteral("203.0.113.9")), loopback)) << "routed in";
    EXPECT_TRUE(isOnConnectedNetwork(QHostAddress(QStringLiteral("127.0.0.9")), 0)) << "interface unknown: any";
}

TEST_F(TerminalService, APolicyThatCouldNotBePutInForceIsReportedToTheKiosk)
{
    second.failure = QStringLiteral("cannot write /etc/polkit-1/rules.d/60-quaylo-policies.rules: read-only file system");
    start();
    KioskEnd kiosk(link);
    ASSERT_TRUE(kiosk.connected());
    TSysSecurityRec record;
    record.Sequence = 1;
    record.SecurityIds = QStringLiteral("27");
    kiosk.send(cmdExecSysSecurityData, encodeRecord(record));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kiosk.received.empty(); }, 5000));
    ASSERT_EQ(static_cast<quint8>(kiosk.received[0][0]), cmdError);
    EXPECT_EQ(decodeServiceError(QByteArrayView(kiosk.received[0]).sliced(1)), second.failure);
}
