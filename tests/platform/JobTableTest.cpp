#include "platform/JobTable.h"

#include <gtest/gtest.h>

namespace {

using namespace quaylo::platform;
using Field = JobFieldValue::Field;

JobFieldValue status(std::uint32_t job, std::uint32_t bits)
{
    return {job, Field::Status, {}, bits};
}
JobFieldValue pages(std::uint32_t job, int printed)
{
    return {job, Field::PagesPrinted, {}, printed};
}
JobFieldValue document(std::uint32_t job, const char *name)
{
    return {job, Field::Document, name, 0};
}

std::vector<JobNotice> apply(JobTable &table, unsigned changes, const std::vector<JobFieldValue> &values)
{
    std::vector<JobNotice> notices;
    table.apply(changes, values, notices);
    return notices;
}

} // namespace

TEST(JobTable, OneNotificationOfSeveralJobsKeepsEachJobsOwnFields)
{
    JobTable table({"Laser", "LPT1:", "", ""});
    apply(table, jobchanges::Added, {document(3, "receipt"), status(3, jobstatus::Spooling)});

    const auto notices = apply(table, jobchanges::Added | jobchanges::Set,
                               {status(3, jobstatus::Paused), pages(3, 0), document(4, "letter"), pages(4, 2),
                                status(4, jobstatus::Printing)});
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].change, JobChange::Changed);
    EXPECT_EQ(notices[0].job.id, 3u);
    EXPECT_EQ(notices[0].job.document, "receipt");
    EXPECT_EQ(notices[0].job.status, jobstatus::Paused);
    EXPECT_EQ(notices[0].job.pagesPrinted, 0);
    EXPECT_EQ(notices[1].change, JobChange::Added);
    EXPECT_EQ(notices[1].job.id, 4u);
    EXPECT_EQ(notices[1].job.document, "letter");
    EXPECT_EQ(notices[1].job.pagesPrinted, 2);
    EXPECT_EQ(notices[1].printer.port, "LPT1:");
    EXPECT_EQ(notices[1].job.printer, "Laser");
}

TEST(JobTable, ANewJobStartsFromNothingAndAnUnknownOrientationIsPortrait)
{
    JobTable table({"Laser", "", "", ""});
    apply(table, jobchanges::Added, {pages(1, 5), {1, Field::Orientation, {}, 2}, {1, Field::Copies, {}, 3}});
    const auto first = apply(table, jobchanges::Set, {status(1, jobstatus::Printed)});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].job.landscape);
    EXPECT_EQ(first[0].job.copies, 3);

    const auto next = apply(table, jobchanges::Added, {status(2, jobstatus::Spooling), {2, Field::Orientation, {}, 7}});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].job.pagesPrinted, 0);
    EXPECT_EQ(next[0].job.copies, 1);
    EXPECT_FALSE(next[0].job.landscape);
}

TEST(JobTable, ChangesAreNamedFromTheNotificationAndADeletedJobIsGone)
{
    struct Case
    {
        const char *what;
        unsigned changes;
        std::uint32_t status;
        std::vector<JobChange> expected;
    };
    const Case cases[] = {
        {"set", jobchanges::Set, jobstatus::Paused, {JobChange::Changed}},
        {"written", jobchanges::Written, jobstatus::Spooling, {JobChange::Written}},
        {"written and set", jobchanges::Written | jobchanges::Set, jobstatus::Spooling, {JobChange::Changed}},
        {"printed, then deleted", jobchanges::Deleted, jobstatus::Printed | jobstatus::Deleted, {JobChange::Changed, JobChange::Gone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        JobTable table({"Laser", "", "", ""});
        apply(table, jobchanges::Added, {status(9, jobstatus::Spooling | jobstatus::Paused)});
        const auto notices = apply(table, c.changes, {status(9, c.status)});
        std::vector<JobChange> changes;
        for (const JobNotice &notice : notices)
            changes.push_back(notice.change);
        EXPECT_EQ(changes, c.expected);
    }

    JobTable table({"Laser", "", "", ""});
    EXPECT_TRUE(apply(table, jobchanges::Deleted, {status(5, jobstatus::Deleted)}).empty()) << "a job gone before it was seen";
    apply(table, jobchanges::Added, {status(6, 0)});
    apply(table, jobchanges::Deleted, {status(6, jobstatus::Deleted)});
    EXPECT_EQ(apply(table, jobchanges::Set, {status(6, jobstatus::Paused)}).front().change, JobChange::Added)
        << "the table forgot the deleted job";
}

TEST(JobTable, AFullLookAddsChangesAndRemoves)
{
    JobTable table({"Laser", "", "", ""});
    std::vector<JobNotice> notices;
    table.replaceAll(table.jobsOf({status(1, jobstatus::Paused), status(2, jobstatus::Spooling)}), notices);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].change, JobChange::Added);

    notices.clear();
    table.replaceAll(table.jobsOf({status(2, jobstatus::Printing), status(3, 0), status(4, jobstatus::Deleted)}), notices);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].change, JobChange::Changed);
    EXPECT_EQ(notices[0].job.id, 2u);
    EXPECT_EQ(notices[1].change, JobChange::Added);
    EXPECT_EQ(notices[1].job.id, 3u);
    EXPECT_EQ(notices[2].change, JobChange::Gone);
    EXPECT_EQ(notices[2].job.id, 1u);

    notices.clear();
    table.replaceAll(table.jobsOf({status(2, jobstatus::Printing), status(3, 0)}), notices);
    EXPECT_TRUE(notices.empty()) << "nothing changed";
}
