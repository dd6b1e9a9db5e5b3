// A service's lines in the system's log: from information up, in the program's format, and still
// on to the handler there was before.

#include "core/SystemLogSink.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace quaylo;
using Severity = platform::SystemLog::Severity;

namespace {

Q_LOGGING_CATEGORY(lcSinkTest, "quaylo.sinktest", QtDebugMsg)

using Entries = std::vector<std::pair<Severity, std::string>>;

class RecordingLog : public platform::SystemLog
{
public:
    explicit RecordingLog(Entries &entries) : m_entries(entries) {}
    bool write(Severity severity, const std::string &line) override
    {
        m_entries.emplace_back(severity, line);
        return true;
    }

private:
    Entries &m_entries;
};

QStringList &passedOn()
{
    static QStringList lines;
    return lines;
}

} // namespace

TEST(SystemLogSink, InformationAndUpReachTheSystemLogWithTheirSeverityAndEveryLineGoesOn)
{
    passedOn().clear();
    qSetMessagePattern(QStringLiteral("%{category} %{type}: %{message}"));
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { passedOn() << message; });
    Entries entries;
    SystemLogSink::install(std::make_unique<RecordingLog>(entries));

    qCDebug(lcSinkTest) << "polled";
    qCInfo(lcSinkTest) << "the terminal service runs";
    qCWarning(lcSinkTest) << "no print spooler: Zürich";
    qCCritical(lcSinkTest) << "the policy could not be written";
    SystemLogSink::uninstall();
    qCWarning(lcSinkTest) << "after";
    qInstallMessageHandler(before);
    qSetMessagePattern(QString());

    const Entries expected{
        {Severity::Information, "quaylo.sinktest info: the terminal service runs"},
        {Severity::Warning, "quaylo.sinktest warning: no print spooler: Z\xc3\xbcrich"},
        {Severity::Error, "quaylo.sinktest critical: the policy could not be written"},
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(passedOn().size(), 5) << "the debug line and the one after uninstalling included";
}
