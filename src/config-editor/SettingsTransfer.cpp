#include "config-editor/SettingsTransfer.h"

#include "RegFile.h"
#include "RegistryCommands.h"
#include "platform/PrivateFile.h"
#include "settings/LocalSettingsStore.h"

#include <QDir>
#include <QFile>

namespace quaylo {

namespace {

constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

regtool::KeyName settingsKey()
{
    return {LocalSettingsStore::Root, LocalSettingsStore::KeyPath};
}

bool insideSettingsKey(const regtool::KeyName &key)
{
    const QString wanted = QString::fromLatin1(LocalSettingsStore::KeyPath);
    const QString path = QString::fromStdString(key.path);
    if (key.root != LocalSettingsStore::Root || !path.startsWith(wanted, Qt::CaseInsensitive))
        return false;
    return path.size() == wanted.size() || path.at(wanted.size()) == u'\\';
}

} // namespace

bool exportSettings(platform::Registry &registry, const QString &file, QString &error)
{
    regtool::RegDocument document;
    if (const auto status = regtool::exportKey(registry, settingsKey(), document); status != platform::RegistryStatus::Ok) {
        error = QStringLiteral("the settings cannot be read: %1").arg(QLatin1String(platform::toString(status)));
        return false;
    }
    const std::vector<std::uint8_t> bytes = regtool::encodeRegFile(regtool::formatRegText(document));
    // The settings hold passwords: private to this account from the file's first moment on.
    std::string failure;
    if (!platform::writePrivateFile(QDir::toNativeSeparators(file).toStdString(),
                                    std::string(bytes.begin(), bytes.end()), failure)) {
        error = QStringLiteral("cannot write %1: %2").arg(file, QString::fromStdString(failure));
        return false;
    }
    return true;
}

bool importSettings(platform::Registry &registry, const QString &file, QString &error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(file, in.errorString());
        return false;
    }
    if (in.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is too large for a settings file").arg(file);
        return false;
    }
    return importSettingsText(registry, in.readAll(), file, error);
}

bool importSettingsText(platform::Registry &registry, QByteArrayView bytes, const QString &file, QString &error)
{
    if (bytes.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is too large for a settings file").arg(file);
        return false;
    }
    const auto text = regtool::decodeRegFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!text) {
        error = QStringLiteral("%1 is neither UTF-16 nor UTF-8 text").arg(file);
        return false;
    }
    const auto parsed = regtool::parseRegText(*text);
    if (const auto *failure = std::get_if<regtool::RegParseError>(&parsed)) {
        error = QStringLiteral("%1:%2: %3").arg(file).arg(failure->line).arg(QString::fromStdString(failure->message));
        return false;
    }
    const auto &document = std::get<regtool::RegDocument>(parsed);
    for (const regtool::RegSection &section : document.sections) {
        if (!insideSettingsKey(section.key)) {
            error = QStringLiteral("%1 names %2, which is not the terminal's settings: nothing was imported")
                        .arg(file, QString::fromStdString(regtool::formatKeyName(section.key)));
            return false;
        }
    }
    std::string failedAt;
    if (const auto status = regtool::importDocument(registry, document, failedAt); status != platform::RegistryStatus::Ok) {
        error = QStringLiteral("importing stopped at %1: %2")
                    .arg(QString::fromStdString(failedAt), QLatin1String(platform::toString(status)));
        return false;
    }
    return true;
}

} // namespace quaylo
