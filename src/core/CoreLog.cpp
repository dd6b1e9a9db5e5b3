#include "core/CoreLog.h"

#include "core/LogFile.h"
#include "core/SystemLogSink.h"
#include "platform/MachineData.h"

#include <QDir>

namespace quaylo {

Q_LOGGING_CATEGORY(lcCore, "quaylo.core", QtInfoMsg)

void useLogFormat()
{
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} %{type}: %{message}"));
}

void useLogFile(const QString &program)
{
    const QString folder = QString::fromStdString(platform::logFolder());
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(program + QStringLiteral(".log"));
    if (!LogFile::install(path))
        qCWarning(lcCore).noquote() << "cannot write the log file" << QDir::toNativeSeparators(path);
}

void useSystemLog(const QString &source)
{
    if (auto log = platform::openSystemLog(source.toStdString()))
        SystemLogSink::install(std::move(log));
}

} // namespace quaylo
