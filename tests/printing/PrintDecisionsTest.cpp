// The print control's platform-neutral decisions: what a job's change means, whether a job came
// from this computer, and the queue between the watching thread and the main thread.

#include "platform/NoticeQueue.h"
#include "printing/JobClassifier.h"
#include "printing/LocalMachine.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quaylo;
namespace js = platform::jobstatus;

TEST(JobClassifier, TheFirstMatchingRuleDecides)
{
    struct Case
    {
        platform::JobChange change;
        std::uint32_t status;
        TSpoolJobEvent expected;
    };
    using C = platform::JobChange;
    const Case cases[] = {
        {C::Added, js::Spooling, sjeNewJob},
        {C::Written, 0, sjeProgress},
        {C::Gone, js::Printed, sjeNone},
        {C::Changed, 0, sjeNone},
        {C::Changed, js::Paused | js::Spooling, sjeProgress}, // paused while still spooling
        {C::Changed, js::Paused, sjePaused},
        {C::Changed, js::Printed | js::Paused | js::Error, sjePrinted},
        {C::Changed, js::Deleting | js::Error, sjeNone},
        {C::Changed, js::Printing | js::Error, sjeProgress},
        {C::Changed, js::Offline | js::Paused, sjeError},
        {C::Changed, js::PaperOut, sjeError},
        {C::Changed, js::Error, sjeError},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classifyChange(c.change, c.status), c.expected) << int(c.change) << " " << c.status;
}

TEST(LocalMachine, AddressesNamesAndTextThatIsNeither)
{
    const QStringList addresses{QStringLiteral("192.168.1.20"), QStringLiteral("127.0.1.1")};
    const QString computer = QStringLiteral("KIOSK-7");
    struct Case
    {
        const char *machine;
        bool local;
    };
    const Case cases[] = {
        {"kiosk-7", true},
        {"\\\\KIOSK-7", true}, // a path part in front
        {"192.168.1.20", true},
        {"192.168.001.020", true}, // compared part by part as numbers
        {"192.168.1.21", false},
        {"localhost", true},
        {"::1", true},
        {"1..2.3", false},               // not an address, and not the name
        {"192.168.1.123456789012", false}, // a part too long for an address: a name
        {"300.1.1.1", false},
        {"", false},
        {"OTHER-PC", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(submittedFromThisComputer(QString::fromLatin1(c.machine), addresses, computer), c.local) << c.machine;
    EXPECT_FALSE(submittedFromThisComputer(QString(), addresses, QString())) << "no name is no match";
}

TEST(NoticeQueue, TheReaderIsWokenOnceAndLearnsWhatWasDropped)
{
    platform::NoticeQueue<int> queue(3);
    EXPECT_TRUE(queue.push(1));
    EXPECT_FALSE(queue.push(2)) << "already waiting to be read";
    queue.push(3);
    queue.push(4); // drops 1
    bool overflowed = false;
    EXPECT_EQ(queue.take(overflowed), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(overflowed);
    EXPECT_TRUE(queue.take(overflowed).empty());
    EXPECT_FALSE(overflowed);

    // Many writers, one reader: nothing is lost below the bound.
    platform::NoticeQueue<int> shared(10000);
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&shared, w] {
            for (int i = 0; i < 1000; ++i)
                shared.push(w * 1000 + i);
        });
    std::size_t read = 0;
    for (auto &writer : writers)
        writer.join();
    read += shared.take(overflowed).size();
    EXPECT_EQ(read, 4000U);
    EXPECT_FALSE(overflowed);
}
