#include "lockdown/TComponentUSB.h"
#include "lockdown/TvnSecurity.h"
#include "support/FakeDrives.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace quaylo;
using test::FakeDrives;

// The block's events as a text, e.g. "+E: begin -E: end".
class Recorder
{
public:
    explicit Recorder(TComponentUSB &usb, bool withHandlers = true)
    {
        usb.OnUSBArrival = [this](TComponentUSB &, const QString &drive) { add("+" + drive.toStdString()); };
        usb.OnUSBRemove = [this](TComponentUSB &, const QString &drive) { add("-" + drive.toStdString()); };
        if (withHandlers) {
            usb.OnBlockBegin = [this](TComponentUSB &) { add("begin"); };
            usb.OnBlockEnd = [this](TComponentUSB &) { add("end"); };
        }
    }
    std::string take() { return std::exchange(m_events, {}); }

private:
    void add(const std::string &event) { m_events += (m_events.empty() ? "" : " ") + event; }
    std::string m_events;
};

} // namespace

TEST(MediaBlock, FollowsTheMediaWhileBlockingIsWanted)
{
    struct Step
    {
        const char *action; // "plug X", "plug-disk X", "unplug X", "enable", "disable"
        const char *events;
    };
    struct Case
    {
        const char *what;
        std::vector<std::string> presentAtStart;
        bool enabledAtStart;
        std::vector<Step> steps;
        const char *eventsAtStart = "";
    };
    const Case cases[] = {
        {"one stick", {}, true, {{"plug E:", "+E: begin"}, {"unplug E:", "-E: end"}}},
        {"two sticks: the block lasts until both are gone", {}, true,
         {{"plug E:", "+E: begin"}, {"plug F:", "+F:"}, {"unplug E:", "-E:"}, {"unplug F:", "-F: end"}}},
        {"not wanted, then wanted with a stick in", {}, false, {{"plug E:", "+E:"}, {"enable", "begin"}, {"disable", "end"}}},
        {"a stick present at the start", {"E:"}, true, {{"unplug E:", "-E: end"}}, "+E: begin"},
        {"a USB hard disk is not removable but blocks until it is gone", {}, true,
         {{"plug-disk G:", "+G: begin"}, {"plug E:", "+E:"}, {"unplug E:", "-E:"}, {"unplug G:", "-G: end"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeDrives drives;
        drives.removable.insert(c.presentAtStart.begin(), c.presentAtStart.end());
        TComponentUSB usb;
        Recorder events(usb);
        usb.setBlockEnabled(c.enabledAtStart);
        usb.setDrives(&drives);
        usb.Loaded();
        EXPECT_EQ(events.take(), c.eventsAtStart);
        for (const Step &step : c.steps) {
            const std::string action = step.action;
            const std::string volume = action.substr(action.find(' ') + 1);
            if (action.starts_with("plug-disk"))
                drives.plug(volume, false);
            else if (action.starts_with("plug"))
                drives.plug(volume);
            else if (action.starts_with("unplug"))
                drives.unplug(volume);
            else
                usb.setBlockEnabled(action == "enable");
            EXPECT_EQ(events.take(), step.events) << step.action;
        }
    }
}

TEST(MediaBlock, WithoutHandlersNothingBlocks)
{
    FakeDrives drives;
    TComponentUSB usb;
    Recorder events(usb, false);
    usb.setBlockEnabled(true);
    usb.setDrives(&drives);
    usb.Loaded();
    drives.plug("E:");
    EXPECT_EQ(events.take(), "+E:");
    EXPECT_FALSE(usb.Blocking());
}

TEST(CdLock, IsAskedOncePerChangeAndHeldWhileTheLogonScreenShows)
{
    FakeDrives drives;
    drives.cd = {"D", "X"};
    TvnSecurity security;
    security.setDrives(&drives);
    security.Loaded();
    security.setCdLock(true);
    security.setCdLock(true);
    EXPECT_EQ(drives.requests, (std::vector<std::string>{"D lock", "X lock"})) << "an unreachable drive does not stop the others";

    drives.requests.clear();
    security.setLogonScreenShown(true);
    security.ApplyProfile(); // a profile without a CD lock arrives while the screen shows
    EXPECT_TRUE(drives.requests.empty()) << "the drives were unlocked and locked again";
    security.setLogonScreenShown(false);
    EXPECT_EQ(drives.requests, (std::vector<std::string>{"D unlock", "X unlock"}));
}
