// Cancelling at the session's end against the test run's private cupsd (CUPS_SERVER): only the
// given user's jobs of this computer go, all of them or only the held ones.

#include "printing/TvnPrintControl.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

using namespace quaylo;

namespace {

QString run(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    shell.waitForFinished(15000);
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

// The ids of the jobs still waiting on the queue.
QStringList waiting()
{
    QStringList ids;
    for (const QString &line : run(QStringLiteral("lpstat -o CancelTest")).split(u'\n', Qt::SkipEmptyParts))
        ids.append(line.section(u' ', 0, 0).section(u'-', -1));
    return ids;
}

QString submit(const QString &as, const QString &options)
{
    const QString lp = QStringLiteral("echo x | lp -d CancelTest ") + options;
    const QString output = as.isEmpty() ? run(lp) : run(QStringLiteral("setpriv --reuid=%1 --regid=nogroup --clear-groups sh -c '%2'").arg(as, lp));
    return output.section(u'-', -1).section(u' ', 0, 0);
}

} // namespace

TEST(CupsPrintControl, CancellingTakesTheUsersJobsAllOrOnlyTheHeldOnes)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || run(QStringLiteral("id -u")) != u"0")
        GTEST_SKIP() << "needs the private cupsd of scripts/test and root";
    // A queue of its own on a file that swallows everything, stopped so that queued jobs wait.
    run(QStringLiteral("lpadmin -p CancelTest -E -v file:/dev/null -m raw 2>/dev/null; cupsdisable CancelTest; cancel -a CancelTest"));
    const QString rootHeld = submit(QString(), QStringLiteral("-H hold"));
    const QString rootQueued = submit(QString(), QString());
    const QString nobodyHeld = submit(QStringLiteral("nobody"), QStringLiteral("-H hold"));
    ASSERT_FALSE(rootHeld.isEmpty() || rootQueued.isEmpty() || nobodyHeld.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([] { return waiting().size() == 3; }, 5000)) << run(QStringLiteral("lpstat -o")).toStdString();

    std::string error;
    auto spooler = platform::openSpooler(error);
    ASSERT_TRUE(spooler) << error;
    TvnPrintControl control(spooler.get());
    control.CancelPausedJobs(QStringLiteral("ROOT"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting().contains(rootHeld); }, 5000));
    EXPECT_TRUE(waiting().contains(rootQueued)) << "a queued job is not a held one";
    EXPECT_TRUE(waiting().contains(nobodyHeld)) << "another user's job";

    control.CancelAllJobs(QStringLiteral("root"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !waiting().contains(rootQueued); }, 5000));
    EXPECT_EQ(waiting(), QStringList{nobodyHeld});
    run(QStringLiteral("cancel -a CancelTest; lpadmin -x CancelTest"));
}
