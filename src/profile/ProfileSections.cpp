#include "profile/ProfileSections.h"

#include "core/CurrencyFormat.h"
#include "core/Events.h"
#include "profile/ProfileConstants.h"
#include "profile/ProfileLog.h"

namespace quaylo {

QString TSearchEngine::Url() const
{
    return m_url.trimmed().isEmpty() ? QString::fromLatin1(DefaultSearchEngineUrl) : m_url;
}

void TProgramItem::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    raiseEvent(OnChange, *this);
}

QString TDisplayFormat::CurrencyMask() const
{
    try {
        return BuildCurrencyMask(CurrSymbol, CurrDigits, CurrPlacement);
    } catch (...) {
        qCWarning(lcProfile).noquote() << "the profile's currency display cannot be used:" << currentExceptionText();
        return {};
    }
}

} // namespace quaylo
