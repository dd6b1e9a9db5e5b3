#include "ShutdownRequest.h"

#include <gtest/gtest.h>

using namespace quaylo;
using platform::SessionEnd;

TEST(ShutdownHelper, ArgumentsDecideTheActionAndTheDelay)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::optional<SessionEnd> action; // nothing: no request
        long sleptMs;                     // -1: no sleep
    };
    const Case cases[] = {
        {{"s", "2000"}, SessionEnd::ShutDown, 2000},
        {{"r", "0"}, SessionEnd::Restart, -1},
        {{"l", "65536"}, SessionEnd::LogOff, -1}, // low 16 bits 0: no delay
        {{"s", "70000"}, SessionEnd::ShutDown, 4464},
        {{"s", "-1"}, SessionEnd::ShutDown, 65535},
        {{"r", "+5"}, SessionEnd::Restart, 5},
        {{"S", "0"}, std::nullopt, -1},          // case-sensitive
        {{"x", "70000"}, std::nullopt, 4464},    // the delay comes first, then the action is looked at
        {{"s"}, std::nullopt, -1},               // one argument
        {{}, std::nullopt, -1},
        {{"s", "1", "2"}, std::nullopt, -1},
        {{"s", "2s"}, std::nullopt, -1},         // not a number
        {{"s", ""}, std::nullopt, -1},
        {{"s", "99999999999"}, std::nullopt, -1},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &a : c.arguments)
            shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        long slept = -1;
        std::optional<SessionEnd> requested;
        const bool acted = shutdown::runRequest(
            c.arguments, [&slept](std::chrono::milliseconds ms) { slept = static_cast<long>(ms.count()); },
            [&requested](SessionEnd action, std::string &) {
                requested = action;
                return true;
            });
        EXPECT_EQ(acted, c.action.has_value());
        EXPECT_EQ(requested, c.action);
        EXPECT_EQ(slept, c.sleptMs);
    }
}

TEST(ShutdownHelper, ARefusedRequestStillCountsAsDone)
{
    // The helper then waits for the system as it would after any request.
    EXPECT_TRUE(shutdown::runRequest({"l", "0"}, [](std::chrono::milliseconds) {},
                                     [](SessionEnd, std::string &error) {
                                         error = "not allowed";
                                         return false;
                                     }));
}
