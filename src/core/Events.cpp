#include "core/Events.h"

#include <QFileInfo>

namespace quaylo {

namespace {

// "File.cpp:42": where a call was written, without the build's folders.
QString placeText(SourcePlace where)
{
    return QStringLiteral("%1:%2").arg(QFileInfo(QString::fromUtf8(where.file)).fileName()).arg(where.line);
}

} // namespace

QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

void logSwallowed(const QLoggingCategory &category, SourcePlace where) noexcept
{
    try {
        const QString what = currentExceptionText();
        qCWarning(category).noquote() << placeText(where) << "stopped by" << what;
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done here.
    }
}

void logListenerFailure(const QLoggingCategory &category, const char *name,
                        std::optional<SourcePlace> subscribedAt) noexcept
{
    try {
        const QString listener = subscribedAt ? QStringLiteral("the listener of ") + placeText(*subscribedAt)
                                              : QStringLiteral("the owner's handler");
        qCWarning(category).noquote() << QString::fromLatin1(name) + QStringLiteral(": ") + listener << "stopped by"
                                      << currentExceptionText();
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done here.
    }
}

} // namespace quaylo
