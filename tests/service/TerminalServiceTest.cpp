#include "service/TQuayloService.h"

#include "platform/MemoryRegistry.h"
#include "protocol/FrameFormat.h"
#include "protocol/FrameReassembler.h"
#include "protocol/LocalLinkRecords.h"
#include "protocol/SessionCommand.h"
#include "support/FakeSpooler.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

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
    void ApplyFor(const SecurityPolicyRequest &request) override { m_calls.emplace_back(m_name, request); }

private:
    std::string m_name;
    std::vector<std::pair<std::string, SecurityPolicyRequest>> &m_calls;
};

// A kiosk's end of the link, as raw frames.
class KioskEnd
{
public:
    explicit KioskEnd(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            m_frames.feed(m_socket.readAll(), [this](const QByteArray &message) { received.push_back(message); });
        });
    }
    bool connected() { return m_socket.waitForConnected(5000); }
    void send(TSessionCommand command, const QByteArray &record) { m_socket.write(framing::buildFrame(buildMessage(command, record))); }
    bool closed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }

    std::vector<QByteArray> received;

private:
    QTcpSocket m_socket;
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
        fake->jobList = {platform::SpoolJob{7, "Busy"}};
        TQuayloService::Parts parts;
        parts.spooler = std::move(fake);
        parts.ctrlAltDel = std::make_unique<RecordingSwitch>(switchCalls);
        parts.peerAccount = [this](const QTcpSocket &) { return peer; };
        service = std::make_unique<TQuayloService>(registry, std::move(parts));
        service->LocalConfig.setKioskAccount(QStringLiteral("kiosk"));
        service->ServerSocket.setPort(0);
        service->UdpPort = 0;
        service->AddSecurityPolicyManager(&first);
        service->AddSecurityPolicyManager(&second);
        service->ServiceCreate();
        ASSERT_TRUE(service->ServerSocket.Active());
    }

    std::shared_ptr<platform::Registry> registry = std::make_shared<platform::MemoryRegistry>();
    std::optional<platform::PeerAccount> peer = platform::PeerAccount{"kiosk", "1001", false};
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

} // namespace

TEST_F(TerminalService, PoliciesAreAppliedForTheConnectedKiosksOwnAccountByEveryManagerInOrder)
{
    start();
    KioskEnd kiosk(service->ServerSocket.ListeningPort());
    ASSERT_TRUE(kiosk.connected());
    TSysSecurityRec record;
    record.Sequence = 3;
    record.UserSID = QStringLiteral("S-1-5-21-1-2-3-500"); // someone else's account
    record.SecurityIds = QStringLiteral("1,5,12");
    record.DisabledDrives = 4;
    record.RestrictedAccount = true;
    kiosk.send(cmdExecSysSecurityData, record.encode());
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
    KioskEnd kiosk(service->ServerSocket.ListeningPort());
    KioskEnd other(service->ServerSocket.ListeningPort());
    ASSERT_TRUE(kiosk.connected() && other.connected());

    kiosk.send(cmdExecCtrlAltDelData, ctrlAltDel(0, true).encode());
    TSysSecurityRec unfilled;
    kiosk.send(cmdExecSysSecurityData, unfilled.encode());
    TSysSecurityRec filled;
    filled.Sequence = 9;
    kiosk.send(cmdExecSysSecurityData, filled.encode().left(100));
    kiosk.send(cmdServerIPData, encodeServerAddress(QStringLiteral("203.0.113.9")));
    kiosk.send(cmdExecCtrlAltDelData, ctrlAltDel(1, true).encode()); // handled after all of the above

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
    KioskEnd kiosk(service->ServerSocket.ListeningPort());
    ASSERT_TRUE(kiosk.connected());
    kiosk.send(cmdExecCtrlAltDelData, ctrlAltDel(1, true).encode());
    TSysSecurityRec record;
    record.Sequence = 1;
    kiosk.send(cmdExecSysSecurityData, record.encode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !policyCalls.empty(); }, 5000));
    EXPECT_TRUE(switchCalls.empty());
}

TEST_F(TerminalService, ClosesTheLinkOfAnotherAccountOrAnUnknownOne)
{
    for (const std::optional<platform::PeerAccount> &stranger :
         {std::optional<platform::PeerAccount>(platform::PeerAccount{"guest", "1002", false}), std::optional<platform::PeerAccount>()}) {
        peer = stranger;
        start();
        KioskEnd kiosk(service->ServerSocket.ListeningPort());
        ASSERT_TRUE(kiosk.connected());
        kiosk.send(cmdExecCtrlAltDelData, ctrlAltDel(1, true).encode());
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

TEST_F(TerminalService, APrintCommandIsCarriedOutWithTheServicesRights)
{
    start();
    KioskEnd kiosk(service->ServerSocket.ListeningPort());
    ASSERT_TRUE(kiosk.connected());
    TPrintCommandRec record;
    record.Sequence = 1;
    record.PrinterName = QStringLiteral("Busy");
    record.JobId = 7;
    record.Command = pcResume;
    kiosk.send(cmdExecPrintData, record.encode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spooler->done.size() == 2; }, 5000));
    EXPECT_EQ(spooler->done, (std::vector<std::string>{"release Busy 7", "resume-printer Busy 0"}));
}
