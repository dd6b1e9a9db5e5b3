#pragma once

#include "config-editor/EditorSystem.h"
#include "core/MessageBus.h"
#include "kiosk/DialogTypes.h"
#include "kiosk/LanguageTexts.h"
#include "kiosk/receipt/TfrmCodeReceipt.h"
#include "payment/TCCTalkAcceptor.h"
#include "settings/TvnLocalConfig.h"

#include <QDialog>
#include <QMenu>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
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
    struct AcceptorSide
    {
        TCCTalkAcceptor *acceptor = nullptr;
        QCheckBox *enable = nullptr;
        QComboBox *port = nullptr;
        QPushButton *test = nullptr;
        QLineEdit *lastChannel = nullptr;
        QLabel *status = nullptr;
        int readErrorKey = 0;
        std::array<QCheckBox *, 16> allow{};
        std::array<QDoubleSpinBox *, 16> values{};
    };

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
    void setUpAcceptor(AcceptorSide &side);
    void toggleTest(AcceptorSide &side);
    void highlightChannel(AcceptorSide &side, int channel);
    void loadAcceptor(AcceptorSide &side, const QString &port, bool enabled, const QString &allow, const QString &values);
    void chooseInto(QLineEdit *field);
    void openHelp();
    // The server discovery learned, or "none yet" once forgotten.
    void showLearnedServer();
    // The saving steps of OK; false at the first write that failed.
    bool save();

    std::unique_ptr<Ui::TfrmMervaneConfig> m_ui;
    TvnLocalConfig &m_config;
    EditorSystem &m_system;
    LanguageTexts &m_texts;
    TfrmCodeReceipt &m_receipt;
    QMenu m_languageMenu;
    QString m_language;
    bool m_forgetLearnedServer = false; // on saving
    AcceptorSide m_coins;
    AcceptorSide m_bills;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
