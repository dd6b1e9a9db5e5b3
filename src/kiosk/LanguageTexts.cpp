#include "kiosk/LanguageTexts.h"

#include "core/MessageBus.h"
#include "core/ProgramFiles.h"
#include "kiosk/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace quaylo {

namespace {
const QString kEnglish = QStringLiteral("English");
} // namespace

LanguageTexts::LanguageTexts() : LanguageTexts(ProgramDataFolder(QStringLiteral("Languages")))
{
}

LanguageTexts::LanguageTexts(QString folder) : m_folder(std::move(folder)) {}

QString LanguageTexts::GetLanguageText(int section, int key)
{
    if (m_current.isEmpty())
        m_current = kEnglish;
    // The name selects a file inside the language folder and nothing else.
    if (m_current.contains(u'/') || m_current.contains(u'\\') || m_current == u"." || m_current == u"..")
        return {};
    QString text = readIniValue(QDir(m_folder).filePath(m_current), QString::number(section), QString::number(key))
                       .value_or(QString());
    text.replace(QStringLiteral("~n~"), QStringLiteral("\r\n"));
    return text;
}

void LanguageTexts::SetLanguage(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        m_current = kEnglish;
        BroadcastBusMessage(bus::LanguageChanged);
    } else if (name != m_current) {
        m_current = name;
        BroadcastBusMessage(bus::LanguageChanged);
    }
}

QStringList LanguageTexts::AvailableLanguages() const
{
    QStringList languages;
    // A file named only ".ico" stands for a language without a name, as it always has.
    for (const QString &file : QDir(m_folder).entryList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = file.section(u'.', 0, 0);
        if (!languages.contains(name))
            languages.append(name);
    }
    return languages;
}

QString LanguageTexts::FlagFile(const QString &language) const
{
    return QDir(m_folder).filePath(language + QStringLiteral(".ico"));
}

LanguageTexts &languageTexts()
{
    static LanguageTexts texts;
    return texts;
}

} // namespace quaylo
