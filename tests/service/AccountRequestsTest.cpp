// The service's requests about the customer's account, from both ends: what it answers whom, and
// the kiosk's spooler, browser clean-up and program list that go through it.
#include "service/AccountRequests.h"

#include "lockdown/ServiceBrowserTraces.h"
#include "lockdown/ServiceProcesses.h"
#include "platform/MemoryRegistry.h"
#include "printing/ServiceSpooler.h"
#include "protocol/AccountRequestClient.h"
#include "support/FakeDesktop.h"
#include "support/FakeSpooler.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <mutex>

namespace {

using namespace quaylo;

constexpr char kCustomerId[] = "1001";

// What a clean-up reports once its answer has come; empty when none came in time.
platform::CleanProblems problemsOnceAnswered(ServiceBrowserTraces &traces)
{
    platform::CleanProblems reported;
    const bool answered = QTest::qWaitFor(
        [&] {
            reported = traces.finishDeferred();
            return !reported.empty();
        },
        5000);
    return answered ? reported : platform::CleanProblems{};
}

// The service's end on a thread of its own, as the kiosk's calls wait for their answers.
class AccountRequestsTest : public testing::Test
{
protected:
    void SetUp() override
    {
#ifdef Q_OS_WIN
        GTEST_SKIP() << "the kiosk runs as the customer's account on Windows: nobody asks the service for it";
#endif
    }

    ~AccountRequestsTest() override
    {
        if (!m_thread)
            return;
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        m_thread->wait();
    }

    void start(const QString &customer = QStringLiteral("kiosk"))
    {
        spooler.jobList = {{7, "Laser", "localhost", "kiosk"},
                           {8, "Laser", "localhost", "guest"},
                           {9, "Laser", "localhost", "quaylo"}};
        AccountRequests::Actions actions;
        actions.accountId = [](const std::string &name) {
            return name == "kiosk" || name == "quaylo" ? std::optional<std::string>(kCustomerId) : std::nullopt;
        };
        actions.processes = [this](const std::string &account) {
            record("processes of " + account);
            return std::vector<platform::AccountProcess>{{40, 30, "firefox-esr", 500}, {41, 40, "plugin", 510}};
        };
        actions.executable = [this](std::uint32_t pid, const std::string &account) {
            record("executable of " + std::to_string(pid) + " of " + account);
            return pid == 40 ? std::string("/usr/lib/firefox-esr/firefox-esr") : std::string();
        };
        actions.end = [this](std::uint32_t pid, const std::string &account) {
            record("end " + std::to_string(pid) + " of " + account);
            return pid == 40;
        };
        actions.peer = [this](qintptr) {
            const std::lock_guard lock(m_mutex);
            return peer;
        };
        actions.tracesProgram = tracesProgram;
        QSemaphore ready;
        bool listening = false;
        m_thread.reset(QThread::create([&, actions] {
            TvnLocalConfig config(nullptr, std::make_shared<platform::MemoryRegistry>());
            config.setKioskAccount(customer);
            AccountRequests requests(config, &spooler, actions);
            requests.setKioskProgramAccount(QStringLiteral("quaylo"));
            requests.TracesGraceMs = 2000;
            listening = requests.listen(path);
            QEventLoop loop;
            m_loop = &loop;
            ready.release();
            loop.exec();
        }));
        m_thread->start();
        ready.acquire();
        ASSERT_TRUE(listening);
    }

    void askAs(std::optional<platform::PeerAccount> asker)
    {
        const std::lock_guard lock(m_mutex);
        peer = std::move(asker);
    }

    void record(std::string call)
    {
        const std::lock_guard lock(m_mutex);
        calls.push_back(std::move(call));
    }

    std::vector<std::string> takeCalls()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(calls, {});
    }

    // A raw exchange: what came back before the service closed ("" for nothing).
    QByteArray exchange(const QByteArray &bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(5000))
            return "not connected";
        socket.write(bytes);
        QByteArray answer;
        while (socket.waitForReadyRead(5000))
            answer += socket.readAll();
        return answer + socket.readAll();
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("account.sock"));
    QString tracesProgram;
    AccountRequestClient client{path};
    test::FakeSpooler spooler;
    std::optional<platform::PeerAccount> peer = platform::PeerAccount{"quaylo", "999", false};
    std::vector<std::string> calls;

private:
    std::mutex m_mutex;
    std::unique_ptr<QThread> m_thread;
    QEventLoop *m_loop = nullptr;
};

QJsonObject ask(const char *what)
{
    return {{QStringLiteral("ask"), QString::fromLatin1(what)}};
}

TEST_F(AccountRequestsTest, OnlyTheKioskProgramsAccountAndTheSystemAreAnswered)
{
    start();
    struct Case
    {
        std::optional<platform::PeerAccount> asker;
        bool answered;
    };
    const Case cases[] = {
        {platform::PeerAccount{"quaylo", "999", false}, true},  {platform::PeerAccount{"root", "0", true}, true},
        {platform::PeerAccount{"kiosk", "1001", false}, false}, // the customer's own programs
        {platform::PeerAccount{"guest", "1002", false}, false}, {std::nullopt, false},
    };
    for (const Case &test : cases) {
        askAs(test.asker);
        EXPECT_EQ(client.ask(ask("processes"), 5000, AccountRequestClient::Quiet).has_value(), test.answered)
            << (test.asker ? test.asker->name : "unknown");
    }
}

TEST_F(AccountRequestsTest, AKioskProgramAccountThatIsTheCustomersOwnIsRefused)
{
    start(QStringLiteral("quaylo"));
    EXPECT_FALSE(client.ask(ask("processes"), 5000, AccountRequestClient::Quiet));
}

TEST_F(AccountRequestsTest, ProgramsAreToldAndEndedForTheConfiguredAccountOnly)
{
    start();
    const ServiceProcesses programs(client);
    const auto list = programs.list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].pid, 41u);
    EXPECT_EQ(list[1].parent, 40u);
    EXPECT_EQ(list[1].name, "plugin");
    EXPECT_EQ(list[1].started, 510u);
    // A request cannot name another account: the settings' is the one acted on.
    auto endOfRoot = ask("end");
    endOfRoot.insert(QStringLiteral("pid"), 40);
    endOfRoot.insert(QStringLiteral("account"), QStringLiteral("root"));
    EXPECT_TRUE(client.ask(endOfRoot)->value(QStringLiteral("done")).toBool());
    EXPECT_FALSE(programs.end(77));
    EXPECT_EQ(programs.executable(40), "/usr/lib/firefox-esr/firefox-esr");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"processes of 1001", "end 40 of 1001", "end 77 of 1001",
                                                     "executable of 40 of 1001"}));
}

// The system shows the kiosk the customer's windows, but neither their program files nor a way to
// end their programs.
class OtherAccountsDesktop : public test::FakeDesktop
{
public:
    class Unkillable : public platform::ProcessHandle
    {
    public:
        bool ended() override { return false; }
        bool terminate() override { return false; }
    };
    std::unique_ptr<platform::ProcessHandle> openProcess(std::uint32_t) override
    {
        return std::make_unique<Unkillable>();
    }
};

TEST_F(AccountRequestsTest, TheCustomersWindowsNameTheirProgramsAndEndThroughTheService)
{
    start();
    auto desktop = std::make_unique<OtherAccountsDesktop>();
    desktop->add(40, "~", "Mozilla Firefox", "Window", {platform::WindowInfo{500, 40, "Save", "Dialog", "~", true}});
    desktop->add(55, "/usr/bin/xterm", "xterm"); // readable: nothing to ask
    const auto system = ServiceProcesses(client).wrap(std::move(desktop));
    const auto windows = system->topLevelWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].executable, "/usr/lib/firefox-esr/firefox-esr");
    EXPECT_EQ(windows[0].children.at(0).executable, "/usr/lib/firefox-esr/firefox-esr");
    EXPECT_EQ(windows[1].executable, "/usr/bin/xterm");
    system->topLevelWindows(); // known from the last look
    EXPECT_TRUE(system->openProcess(40)->terminate());
    EXPECT_FALSE(system->openProcess(41)->terminate());
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"executable of 40 of 1001", "end 40 of 1001", "end 41 of 1001"}));
}

TEST_F(AccountRequestsTest, TheKioskSeesAndHandlesTheJobsOfTheCustomerAndItsOwnOnly)
{
    start();
    ServiceSpooler relayed(client);
    std::vector<std::uint32_t> ids;
    for (const platform::SpoolJob &job : relayed.jobs("Laser"))
        ids.push_back(job.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{7, 9}));
    EXPECT_EQ(relayed.jobs("Laser").front().machine, "localhost");
    EXPECT_EQ(relayed.printers(), spooler.printerList);

    EXPECT_TRUE(relayed.holdJob("Laser", 7));
    EXPECT_TRUE(relayed.releaseJob("Laser", 9)); // a receipt of the kiosk's own
    EXPECT_FALSE(relayed.cancelJob("Laser", 8)) << "another account's job";
    EXPECT_FALSE(relayed.restartJob("Laser", 70)) << "no such job";
    EXPECT_TRUE(relayed.resumePrinter("Laser"));
    EXPECT_FALSE(relayed.pausePrinter("Elsewhere")) << "not a printer of the spooler";
    EXPECT_EQ(spooler.done, (std::vector<std::string>{"hold Laser 7", "release Laser 9", "resume-printer Laser 0"}));
}

TEST_F(AccountRequestsTest, TheKiosksWatchSeesTheCustomersJobsAndItsOwn)
{
    start();
    ServiceSpooler relayed(client);
    relayed.startWatch([] {});
    std::vector<std::uint32_t> added;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bool overflowed = false;
            for (const platform::JobNotice &notice : relayed.takeNotices(overflowed)) {
                EXPECT_EQ(notice.change, platform::JobChange::Added);
                added.push_back(notice.job.id);
            }
            return added.size() >= 2;
        },
        5000));
    EXPECT_EQ(added, (std::vector<std::uint32_t>{7, 9}));
}

// The clean-up helper stands in as a script that prints what it was given, one line each.
TEST_F(AccountRequestsTest, TracesAreCleanedByTheHelperForTheConfiguredAccountInOneRequest)
{
    tracesProgram = folder.filePath(QStringLiteral("traces-helper"));
    QFile script(tracesProgram);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor word in \"$@\"; do echo \"$word\"; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    start();

    ServiceBrowserTraces traces(client.socketPath(), 12000);
    EXPECT_TRUE(traces.clearCookies().empty());
    EXPECT_TRUE(traces.clearHistory().empty());
    EXPECT_TRUE(traces.clearCookies().empty());
    EXPECT_TRUE(traces.hasDeferred()) << "asked, not answered";
    platform::CleanProblems reported;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto more = traces.finishDeferred();
            reported.insert(reported.end(), more.begin(), more.end());
            return !traces.hasDeferred();
        },
        5000));
    EXPECT_EQ(reported, (platform::CleanProblems{"kiosk", "12000", "cookies", "history"}));
}

TEST_F(AccountRequestsTest, TheCleanUpSaysWhatWentWrongWhenItCannotBeDone)
{
    start(); // no helper program
    ServiceBrowserTraces traces(client.socketPath(), 12000);
    traces.clearCache([](const std::string &) { return true; });
    platform::CleanProblems reported = problemsOnceAnswered(traces);
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.front().find("no clean-up program"), std::string::npos) << reported.front();
    EXPECT_FALSE(traces.hasDeferred());

    ServiceBrowserTraces unreachable(folder.filePath(QStringLiteral("none.sock")), 12000);
    unreachable.clearCookies();
    reported = problemsOnceAnswered(unreachable);
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.front().find("cannot be reached"), std::string::npos) << reported.front();
}

TEST_F(AccountRequestsTest, BadRequestsGetABoundedClearOutcome)
{
    start();
    EXPECT_EQ(exchange("not json\n"), QByteArray("{\"error\":\"not a request\"}\n"));
    EXPECT_EQ(exchange("{\"ask\":\"format-disk\"}\n"), QByteArray("{\"error\":\"unknown request\"}\n"));
    EXPECT_EQ(exchange("{\"ask\":\"traces\",\"steps\":[\"passwords\"]}\n"),
              QByteArray("{\"error\":\"unknown clean-up step\"}\n"));
    EXPECT_EQ(exchange(QByteArray(accountrequests::MaxRequest + 10, 'x')), QByteArray())
        << "too long: closed unanswered";
    EXPECT_EQ(exchange("{\"ask\":\"end\",\"pid\":-4}\n"), QByteArray("{\"done\":false}\n"));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{}) << "nothing was ended for a pid that is none";
}

} // namespace
