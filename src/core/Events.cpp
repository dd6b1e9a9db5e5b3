#include "core/Events.h"

#include <QFileInfo>

namespace quaylo {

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
        qCWarning(category).noquote() << QStringLiteral("%1:%2").arg(QFileInfo(QString::fromUtf8(where.file)).fileName()).arg(where.line)
                                      << "stopped by" << what;
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done here.
    }
}

void logListenerFailure(const QLoggingCategory &category, const char *name,
                        std::optional<SourcePlace> subscribedAt) noexcept
{
    try {
        const QString listener = subscribedAt ? QStringLiteral("the listener of %1:%2")
                                                    .arg(QFileInfo(QString::fromUtf8(subscribedAt->file)).fileName())
                                                    .arg(subscribedAt->line)
                                              : QStringLiteral("the owner's handler");
        qCWarning(category).noquote() << QString::fromLatin1(name) + QStringLiteral(": ") + listener << "stopped by"
                                      << currentExceptionText();
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done here.
    }
}

} // namespace quaylo
