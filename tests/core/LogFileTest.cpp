// The log file a program keeps where the system keeps no record of what it prints.

#include "core/LogFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quaylo;

namespace {

Q_LOGGING_CATEGORY(lcLogFileTest, "quaylo.logfiletest", QtInfoMsg)

QStringList &passedOn()
{
    static QStringList lines;
    return lines;
}

// The handler there was before the file: it must still hear every line.
class LogFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        passedOn().clear();
        qSetMessagePattern(QStringLiteral("%{category} %{type}: %{message}"));
        m_before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { passedOn() << message; });
    }
    void TearDown() override
    {
        LogFile::uninstall();
        qInstallMessageHandler(m_before);
        qSetMessagePattern(QString());
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;

private:
    QtMessageHandler m_before = nullptr;
};

} // namespace

TEST_F(LogFileTest, LinesGoToTheFileInTheFormatAndStillReachTheHandlerBefore)
{
    const QString path = dir.filePath(QStringLiteral("logs/Quaylo.log")); // the folder is made
    ASSERT_TRUE(LogFile::install(path));
    qCWarning(lcLogFileTest) << "no keyboard hook, no key is blocked: Zürich";
    EXPECT_EQ(contents(path),
              QStringLiteral("quaylo.logfiletest warning: no keyboard hook, no key is blocked: Zürich\n").toUtf8());
    EXPECT_EQ(passedOn(), QStringList{QStringLiteral("no keyboard hook, no key is blocked: Zürich")});
}

TEST_F(LogFileTest, AFullFileMovesAsideAndOnlyTheOneBeforeIsKept)
{
    const QString path = dir.filePath(QStringLiteral("Quaylo.log"));
    ASSERT_TRUE(LogFile::install(path, 200));
    for (int i = 0; i < 100; ++i)
        qCInfo(lcLogFileTest, "line %03d of a long run", i);
    const QByteArray current = contents(path);
    const QByteArray older = contents(path + QStringLiteral(".1"));
    EXPECT_LE(current.size(), 200);
    EXPECT_LE(older.size(), 200);
    EXPECT_TRUE(current.endsWith("line 099 of a long run\n"));
    // Whole lines, in order: the older file runs on into the current one, up to the last line.
    QList<int> numbers;
    for (const QByteArray &line : (older + current).split('\n')) {
        if (!line.isEmpty())
            numbers << line.mid(line.indexOf("line ") + 5, 3).toInt();
    }
    ASSERT_GE(numbers.size(), 2);
    EXPECT_EQ(numbers.last(), 99);
    for (qsizetype i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << older.constData() << "|" << current.constData();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".2")));
    EXPECT_EQ(passedOn().size(), 100);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedChangesNothing)
{
    QFile blocker(dir.filePath(QStringLiteral("logs")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
    blocker.close();
    EXPECT_FALSE(LogFile::install(dir.filePath(QStringLiteral("logs/Quaylo.log"))));
    qCInfo(lcLogFileTest) << "still heard";
    EXPECT_EQ(passedOn(), QStringList{QStringLiteral("still heard")});
}
