#pragma once

#include "core/Component.h"
#include "core/Events.h"
#include "core/RegionalSettings.h"
#include "profile/ProfileLog.h"
#include "profile/ProfileSections.h"
#include "protocol/ProfileDocument.h"

#include <QStringList>

#include <functional>

namespace quaylo {

class TRemoteClient;

// Owns the profile tree and turns it into its XML document and back. It starts with the start-up
// profile, and falls back to the built-in default document when a received text cannot be read.
class TMervaneDocument : public ProfileDocument
{
public:
    explicit TMervaneDocument(QObject *owner = nullptr);

    const TMervane &Mervane() const { return m_tree; }
    // Copies the given tree, then raises OnUpdate.
    void setMervane(const TMervane &tree);
    // The logon screen records whether it stands in front of the terminal; nothing is re-read.
    void setLogonPageVisible(bool visible) { m_tree.Skin.LogonPageSkin.Visible = visible; }

    // The document as lines. Setting parses them and throws ProfileReadError for a text that is
    // not a profile; the tree is then left as it was.
    QStringList XML() const;
    void setXML(const QStringList &lines);
    // The same as one text. Setting never throws: a text that cannot be read gives the default
    // document, and LoadFailed tells so.
    QString XMLText() const;
    void setXMLText(const QString &text);

    // The document that replaces an unreadable one (the built-in default document at first).
    const QStringList &DefaultXML() const { return m_defaultXml; }
    void setDefaultXML(const QStringList &lines) { m_defaultXml = lines; }

    bool Loading() const { return m_loading; }
    bool LoadFailed() const { return m_loadFailed; }
    // Why the last XMLText fell back, for tools; empty when it did not.
    const QString &LoadError() const { return m_loadError; }

    // Decimal separator and time format of the documents; the machine's by default.
    void setRegionalSettings(const RegionalSettings &regional) { m_regional = regional; }
    const RegionalSettings &regionalSettings() const { return m_regional; }

    Event<TMervaneDocument & /*sender*/> OnUpdate{lcProfile, "OnUpdate"};

    bool applyReceivedProfile(const QString &text) override;
    QString currencyMask() const override;
    bool allowAddCredit() const override;

private:
    void parse(const QString &text);

    TMervane m_tree;
    QStringList m_defaultXml;
    RegionalSettings m_regional;
    bool m_loading = false;
    bool m_loadFailed = false;
    QString m_loadError;
};

// The profile tree of the document a remote client fills; null without a client or without a
// profile document of this kind.
const TMervane *profileOf(const TRemoteClient *client);

} // namespace quaylo
