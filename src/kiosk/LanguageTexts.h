#pragma once

#include <QString>
#include <QStringList>

namespace quaylo {

// The customer-facing texts in the current language: one file per language in the language
// folder, named exactly after the language, sections numbered by window and keys by item. A
// language is offered as soon as its flag file "<Name>.ico" exists there.
class LanguageTexts
{
public:
    // The folder "Languages" beside the program.
    LanguageTexts();
    explicit LanguageTexts(QString folder);

    const QString &Folder() const { return m_folder; }
    const QString &CurrentLanguage() const { return m_current; }

    // The text, with every "~n~" turned into a line break; empty when the file, the section or
    // the key is missing (there is no fallback to another language). The file is read anew
    // each time, so an edited file shows at the next relabelling.
    QString GetLanguageText(int section, int key);
    // Blank selects English and always announces it (bus 48); another name is announced only
    // when it differs from the current one.
    void SetLanguage(const QString &name);

    // Languages with a flag file, by the flag file's name up to its first '.' (empty for ".ico"), sorted.
    QStringList AvailableLanguages() const;
    QString FlagFile(const QString &language) const;

private:
    QString m_folder;
    QString m_current = QStringLiteral("English");
};

// The kiosk's one set of texts, beside the program.
LanguageTexts &languageTexts();
inline QString GetLanguageText(int section, int key)
{
    return languageTexts().GetLanguageText(section, key);
}
inline void SetLanguage(const QString &name)
{
    languageTexts().SetLanguage(name);
}

} // namespace quaylo
