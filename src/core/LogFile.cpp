#include "core/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <memory>

namespace quaylo {

namespace {

struct Sink
{
    QMutex mutex;
    std::unique_ptr<QFile> file;
    qint64 fileBytes = 0; // kept here: asking the file system at each line is a call each time
    qint64 maxBytes = LogFile::DefaultMaxBytes;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

Sink &sink()
{
    static Sink instance;
    return instance;
}

std::unique_ptr<QFile> openForAppending(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return nullptr;
    return file;
}

// With the sink's mutex held.
void startAgain(Sink &s)
{
    const QString path = s.file->fileName();
    s.file->close();
    const QString older = path + QStringLiteral(".1");
    QFile::remove(older);
    QFile::rename(path, older);
    s.file = openForAppending(path); // none: lines go on to the previous handler only
    s.fileBytes = 0;
}

void writeLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Sink &s = sink();
    {
        const QMutexLocker lock(&s.mutex);
        if (s.file) {
            const QByteArray line = qFormatLogMessage(type, context, message).toUtf8() + '\n';
            if (s.fileBytes > 0 && s.fileBytes + line.size() > s.maxBytes)
                startAgain(s);
            if (s.file) {
                s.fileBytes += qMax<qint64>(s.file->write(line), 0);
                s.file->flush();
            }
        }
    }
    if (s.previous)
        s.previous(type, context, message);
}

} // namespace

bool LogFile::install(const QString &path, qint64 maxBytes)
{
    auto file = openForAppending(path);
    if (!file)
        return false;
    Sink &s = sink();
    {
        const QMutexLocker lock(&s.mutex);
        s.fileBytes = file->size();
        s.file = std::move(file);
        s.maxBytes = maxBytes;
    }
    if (!s.installed) {
        s.previous = qInstallMessageHandler(writeLine);
        s.installed = true;
    }
    return true;
}

void LogFile::uninstall()
{
    Sink &s = sink();
    if (!s.installed)
        return;
    qInstallMessageHandler(s.previous);
    const QMutexLocker lock(&s.mutex);
    s.installed = false;
    s.previous = nullptr;
    s.file.reset();
}

} // namespace quaylo
