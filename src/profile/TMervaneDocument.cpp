#include "profile/TMervaneDocument.h"

#include "core/Events.h"
#include "profile/BuiltInProfiles.h"
#include "profile/ProfileXml.h"
#include "protocol/TRemoteClient.h"

namespace quaylo {

namespace {

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TMervaneDocument::TMervaneDocument(QObject *owner)
    : ProfileDocument(owner), m_tree(startupProfile()), m_regional(RegionalSettings::system())
{
    m_defaultXml = linesOf(defaultProfileText(m_regional));
}

void TMervaneDocument::setMervane(const TMervane &tree)
{
    m_tree = tree;
    raiseEvent(OnUpdate, *this);
}

QStringList TMervaneDocument::XML() const
{
    return linesOf(XMLText());
}

QString TMervaneDocument::XMLText() const
{
    return writeProfile(m_tree, m_regional);
}

void TMervaneDocument::parse(const QString &text)
{
    m_loading = true;
    try {
        m_tree = readProfile(text, m_regional);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    raiseEvent(OnUpdate, *this);
}

void TMervaneDocument::setXML(const QStringList &lines)
{
    parse(lines.join(QStringLiteral("\r\n")));
}

void TMervaneDocument::setXMLText(const QString &text)
{
    m_loadFailed = false;
    m_loadError.clear();
    try {
        parse(text);
    } catch (const ProfileReadError &error) {
        m_loadError = QString::fromStdString(error.what());
        m_loadFailed = true;
        setXML(m_defaultXml); // an unreadable default document is an error of the program itself
    }
}

bool TMervaneDocument::applyReceivedProfile(const QString &text)
{
    setXMLText(text);
    return !m_loadFailed;
}

QString TMervaneDocument::currencyMask() const
{
    return m_tree.Brovik.DisplayFormat.CurrencyMask();
}

bool TMervaneDocument::allowAddCredit() const
{
    return m_tree.Skin.LogonPageSkin.AllowAddCredit;
}

const TMervane *profileOf(const TRemoteClient *client)
{
    const auto *document = client ? dynamic_cast<const TMervaneDocument *>(client->MervaneDocument()) : nullptr;
    return document ? &document->Mervane() : nullptr;
}

} // namespace quaylo
