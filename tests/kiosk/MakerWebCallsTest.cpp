#include "kiosk/MakerWebCalls.h"

#include "support/FakeWebServer.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace quaylo;

TEST(MakerWebCalls, RepeatUntilOneRunGetsBothAnswersAndThenStop)
{
    FakeWebServer web;
    web.failAbout = true;
    MakerWebCalls calls;
    calls.setServer(web.address());
    int finished = 0, about = 0;
    calls.OnFinished = [&](bool) { ++finished; };
    calls.OnShowAbout = [&] { ++about; };

    calls.Registered();
    EXPECT_TRUE(calls.Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 10000));
    EXPECT_FALSE(calls.Succeeded());
    EXPECT_EQ(web.requests, (std::vector<QByteArray>{"/site/counter.php?account=2", "/site/check/showabout"}));

    web.failAbout = false;
    calls.Registered(); // the next registration change tries again
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, 10000));
    EXPECT_TRUE(calls.Succeeded());
    EXPECT_EQ(about, 1);
    calls.Registered(); // after a run without failure: no more calls
    EXPECT_FALSE(calls.Running());
    EXPECT_EQ(web.requests.size(), 4U);
}

TEST(MakerWebCalls, AnotherAnswerLeavesTheAboutItemHiddenAndNoAddressCallsNothing)
{
    FakeWebServer web;
    web.aboutBody = "no";
    MakerWebCalls calls;
    calls.setServer(web.address());
    int about = 0;
    bool done = false;
    calls.OnShowAbout = [&] { ++about; };
    calls.OnFinished = [&](bool) { done = true; };
    calls.Registered();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    EXPECT_EQ(about, 0);

    MakerWebCalls off;
    off.setServer(QStringLiteral("  "));
    off.Registered();
    EXPECT_FALSE(off.Running());
    EXPECT_FALSE(off.SendErrorReport(QStringLiteral("boom")));
    EXPECT_EQ(web.requests.size(), 2U);
}

TEST(MakerWebCalls, TheErrorReportPostsTheMessage)
{
    FakeWebServer web;
    MakerWebCalls calls;
    calls.setServer(web.address());
    bool done = false;
    calls.OnReportDone = [&] { done = true; };
    const QString message = QStringLiteral("1+1 = 2 & 50% of a=b; caf\u00e9");
    EXPECT_TRUE(calls.SendErrorReport(message));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    ASSERT_TRUE(web.requests[0].startsWith("/site/check/except.php "));
    // Read back as a form decoder reads it: fields split at '&', '+' a blank, %XX a byte.
    const QByteArray body = web.requests[0].mid(web.requests[0].indexOf(' ') + 1);
    const auto decode = [](QByteArray text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' '))); };
    const QList<QByteArray> fields = body.split('&');
    ASSERT_EQ(fields.size(), 1) << body.toStdString();
    const qsizetype equals = fields[0].indexOf('=');
    EXPECT_EQ(decode(fields[0].left(equals)), QStringLiteral("error"));
    EXPECT_EQ(decode(fields[0].mid(equals + 1)), QStringLiteral("Client: ") + message);
}
