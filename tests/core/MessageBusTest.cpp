#include "core/CoreLog.h"
#include "core/Events.h"
#include "core/MessageBus.h"
#include "core/TvnComponent.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace quaylo;

namespace {
constexpr std::uint32_t kCode = 4242;

struct Listener
{
    explicit Listener(std::vector<std::string> *log, std::string name) : monitor(std::make_unique<TvnMessageMonitor>())
    {
        monitor->OnMessage = [log, name](TMessage &) { log->push_back(name); };
    }
    std::unique_ptr<TvnMessageMonitor> monitor;
};
} // namespace

TEST(MessageBus, WithoutListenersABroadcastIsAccepted)
{
    EXPECT_TRUE(BroadcastBusMessage(kCode));
}

TEST(MessageBus, AVetoIsSeenByLaterListenersAndDoesNotStopTheWalk)
{
    std::vector<std::int32_t> seen;
    TvnMessageMonitor first, second, third, silent;
    first.OnMessage = [&](TMessage &m) { seen.push_back(m.Result); };
    second.OnMessage = [&](TMessage &m) {
        seen.push_back(m.Result);
        m.Result = 1;
    };
    third.OnMessage = [&](TMessage &m) {
        EXPECT_EQ(m.Msg, kCode);
        seen.push_back(m.Result);
    };
    // `silent` has no handler and is skipped.
    EXPECT_FALSE(BroadcastBusMessage(kCode));
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 0, 1}));
}

TEST(MessageBus, AThrowingListenerEndsTheWalkWithoutPropagating)
{
    int laterCalls = 0;
    TvnMessageMonitor thrower, later;
    thrower.OnMessage = [](TMessage &) { throw std::runtime_error("boom"); };
    later.OnMessage = [&](TMessage &) { ++laterCalls; };
    LogCapture log;
    LogCapture::lines().clear();
    EXPECT_TRUE(BroadcastBusMessage(kCode));
    EXPECT_EQ(laterCalls, 0);
    ASSERT_EQ(LogCapture::lines().size(), 1);
    EXPECT_TRUE(LogCapture::lines()[0].startsWith(QStringLiteral("quaylo.core: ")));
    EXPECT_TRUE(LogCapture::lines()[0].contains(QStringLiteral("boom"))) << LogCapture::lines()[0].toStdString();
}

TEST(Events, ASwallowedExceptionIsLoggedWithItsCategoryPlaceAndText)
{
    LogCapture log;
    LogCapture::lines().clear();
    const int line = __LINE__ + 1;
    swallowExceptions(lcCore(), [] { throw std::runtime_error("the printer caught fire"); });
    swallowExceptions(lcCore(), [] { throw 42; });
    bool ran = false;
    swallowExceptions(lcCore(), [&] { ran = true; });
    EXPECT_TRUE(ran);
    ASSERT_EQ(LogCapture::lines().size(), 2);
    EXPECT_EQ(LogCapture::lines()[0],
              QStringLiteral("quaylo.core: MessageBusTest.cpp:%1 stopped by the printer caught fire").arg(line));
    EXPECT_TRUE(LogCapture::lines()[1].endsWith(QStringLiteral("stopped by an exception of unknown type")));
}

TEST(Events, EveryListenerHearsAnEventInTurnAndAThrowingOneStopsOnlyItself)
{
    LogCapture log;
    LogCapture::lines().clear();
    Event<int> event(lcCore, "OnCoin");
    std::vector<std::string> heard;
    event = [&](int value) { heard.push_back("owner " + std::to_string(value)); };
    const int line = __LINE__ + 1;
    Subscription first = event.subscribe([&](int) { throw std::runtime_error("the drawer jammed"); });
    Subscription second = event.subscribe([&](int value) { heard.push_back("second " + std::to_string(value)); });
    raiseEvent(event, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"owner 7", "second 7"}));
    ASSERT_EQ(LogCapture::lines().size(), 1);
    EXPECT_EQ(LogCapture::lines()[0],
              QStringLiteral("quaylo.core: OnCoin: the listener of MessageBusTest.cpp:%1 stopped by the drawer jammed")
                  .arg(line));

    // Leaving: by the token's end, and while the event is being raised (a window closed by an
    // earlier listener is not called any more).
    heard.clear();
    first.leave();
    auto closing = std::make_unique<Subscription>(event.subscribe([&](int) { heard.push_back("gone"); }));
    event = [&](int) { closing.reset(); };
    raiseEvent(event, 8);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 8"}));
    event = nullptr;
    second = Subscription();
    EXPECT_FALSE(event);
}

// A listener that ends the component, and with it the event and another listener's window: the
// raise finishes without touching either, and the tokens left behind leave safely.
TEST(Events, AListenerMayEndTheEventAndOtherListenersWhileItIsRaised)
{
    auto event = std::make_unique<Event<>>(lcCore, "OnGone");
    auto window = std::make_unique<Subscription>();
    bool windowCalled = false;
    const Subscription ending = event->subscribe([&] {
        event.reset();
        window.reset();
    });
    *window = event->subscribe([&] { windowCalled = true; });
    raiseEvent(*event);
    EXPECT_FALSE(event);
    EXPECT_FALSE(windowCalled);
}

TEST(MessageBus, ListenersFreedDuringABroadcastAreSkippedAndTheOthersStillHearIt)
{
    std::vector<std::string> log;
    Listener a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    // b frees itself and c during its own call.
    b.monitor->OnMessage = [&](TMessage &) {
        log.push_back("b");
        c.monitor.reset();
        b.monitor.reset();
    };
    EXPECT_TRUE(BroadcastBusMessage(kCode));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));

    log.clear();
    EXPECT_TRUE(BroadcastBusMessage(kCode));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d"}));
}

TEST(MessageBus, NestedBroadcastsWalkAgainAndNewListenersWaitForTheNextBroadcast)
{
    std::vector<std::string> log;
    std::unique_ptr<Listener> late;
    TvnMessageMonitor outer;
    outer.OnMessage = [&](TMessage &m) {
        log.push_back("outer" + std::to_string(m.Msg));
        if (m.Msg == kCode) {
            late = std::make_unique<Listener>(&log, "late");
            BroadcastBusMessage(kCode + 1);
        }
    };
    BroadcastBusMessage(kCode);
    EXPECT_EQ(log, (std::vector<std::string>{"outer4242", "outer4243", "late"}));
}

namespace {
class ProfileCounter : public TvnComponent
{
public:
    int applied = 0;

protected:
    void ApplyProfile() override { ++applied; }
};
} // namespace

TEST(TvnComponent, AppliesTheProfileOnlyOnBusMessageNine)
{
    ProfileCounter component;
    BroadcastBusMessage(bus::SessionEnded);
    EXPECT_EQ(component.applied, 0);
    BroadcastBusMessage(bus::ProfileApplied);
    EXPECT_EQ(component.applied, 1);
}
