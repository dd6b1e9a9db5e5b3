#pragma once

#include "config-editor/AcceptorTestPanel.h"
#include "config-editor/EditorSystem.h"
#include "config-editor/SettingBindings.h"
#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/receipt/TfrmCodeReceipt.h"
#include "payment/TCCTalkAcceptor.h"
#include "settings/TvnLocalConfig.h"

#include <QDialog>
#include <QMenu>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QTextEdit;

namespace Ui {
class TfrmMervaneConfig;
}

namespace quaylo {

// The administrator's editor of one kiosk PC: the terminal's settings on eight pages, the
// computer's automatic logon and start of the kiosk, the acceptor test and the sample receipt.
// Settings are read when the window shows and written by OK; only the editor's language is
// stored at once.
class TfrmMervaneConfig : public QDialog
{
public:
    TfrmMervaneConfig(TvnLocalConfig &config, EditorSystem &system, LanguageTexts &texts, TfrmCodeReceipt &receipt,
                      QWidget *parent = nullptr);
    ~TfrmMervaneConfig() override;

    // Shows a message of the language file's section 1 and returns the answer; the editor's box
    // by default (tests record instead).
    std::function<int(int key, DialogKind kind, DialogButtons buttons)> ShowMessage;
    // Restarts the computer (the system action; tests replace it).
    std::function<void()> Restart;
    // Asks for a picture file; an empty answer changes nothing.
    std::function<QString()> ChoosePicture;

    // What showing the window does: every control loaded from the stored values.
    void LoadSettings();
    // OK: checks the entries, stores them, closes. Whether it closed; a refused entry or a
    // failed write leaves the window open, with its message shown.
    bool Accept();

    const QString &EditorLanguage() const { return m_language; }
    // Only a name that differs from the current one changes anything: it is stored at once and
    // every caption follows it.
    void SetEditorLanguage(const QString &name);
    QMenu &LanguageMenu() { return m_languageMenu; }

    void ApplyEnablingRules();

    TCCTalkAcceptor CoinAcceptor;
    TCCTalkAcceptor BillAcceptor;

    Ui::TfrmMervaneConfig &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void setVisible(bool visible) override;

private:
    QString text(int key) const;
    void buildLanguageMenu();
    void relabel();
    void showPageOf(int node);
    void buildTree();
    void fillColourList(QComboBox *box);
    void selectColour(QComboBox *box, int colour);
    void rebuildPlacements();
    void updatePreview();
    void limitMemo(QTextEdit *memo);
    void printSample(bool preview);
    AcceptorTestPanel::Controls acceptorControls(const QString &kind);
    void bindSettings();
    void bindColour(const settings::DWordInt &setting, QComboBox *box);
    void chooseInto(QLineEdit *field);
    void openHelp();
    // The server discovery learned, or "none yet" once forgotten.
    void showLearnedServer();
    // The saving steps of OK; false at the first write that failed.
    bool save();
    bool saveStartEntries();

    std::unique_ptr<Ui::TfrmMervaneConfig> m_ui;
    TvnLocalConfig &m_config;
    EditorSystem &m_system;
    LanguageTexts &m_texts;
    TfrmCodeReceipt &m_receipt;
    QMenu m_languageMenu;
    QString m_language;
    bool m_forgetLearnedServer = false; // on saving
    std::unique_ptr<AcceptorTestPanel> m_coins; // made once the controls exist
    std::unique_ptr<AcceptorTestPanel> m_bills;
    // Saved in two runs, the computer's start entries between them.
    SettingBindings m_settingsBeforeStart{m_config};
    SettingBindings m_settingsAfterStart{m_config};
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
