#include "core/SystemLogSink.h"

#include <QMutex>
#include <QString>

namespace quaylo {

namespace {

struct Sink
{
    QMutex mutex;
    std::unique_ptr<platform::SystemLog> log;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Sink &sink()
{
    static Sink instance;
    return instance;
}

void writeLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Sink &s = sink();
    if (type != QtDebugMsg) {
        const auto severity = type == QtInfoMsg      ? platform::SystemLog::Severity::Information
                              : type == QtWarningMsg ? platform::SystemLog::Severity::Warning
                                                     : platform::SystemLog::Severity::Error;
        const QMutexLocker lock(&s.mutex);
        // A line the system refuses is still in the program's own log below.
        if (s.log)
            s.log->write(severity, qFormatLogMessage(type, context, message).toStdString());
    }
    if (s.previous)
        s.previous(type, context, message);
}

} // namespace

void SystemLogSink::install(std::unique_ptr<platform::SystemLog> log)
{
    Sink &s = sink();
    {
        const QMutexLocker lock(&s.mutex);
        s.log = std::move(log);
    }
    if (!s.installed) {
        s.previous = qInstallMessageHandler(writeLine);
        s.installed = true;
    }
}

void SystemLogSink::uninstall()
{
    Sink &s = sink();
    if (!s.installed)
        return;
    qInstallMessageHandler(s.previous);
    const QMutexLocker lock(&s.mutex);
    s.installed = false;
    s.previous = nullptr;
    s.log.reset();
}

} // namespace quaylo
