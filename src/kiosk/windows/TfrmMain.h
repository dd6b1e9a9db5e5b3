#pragma once

#include "core/MessageBus.h"
#include "kiosk/SessionRules.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmMain;
}

namespace quaylo {

class LanguageTexts;
class TdmModule;

// The session bar: a small bar at the top right while a session runs, with the cost or the
// credit left, a log-out button and the menu of the customer's windows. Hidden while the logon
// screen is shown; locked like it.
class TfrmMain : public QWidget
{
public:
    static constexpr int BarHeight = 38;
    static constexpr int MinimumWidth = 255;
    static constexpr int RightGap = 40; // between the bar and the screen's right edge
    static constexpr int Top = 50;

    // The menu's items that open a window, in the menu's order.
    enum class MenuItem { SendMessage, Order, PrintJobs, AddCredit, SessionInfo, EditUserAccount };

    TfrmMain(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The window an item opens; an item whose window does not exist yet opens nothing.
    void setMenuWindow(MenuItem item, QWidget *window);
    QAction &action(MenuItem item);
    QAction &languageAction() { return *m_miLanguage; }
    // Hidden until the maker's server asks for it; shows the program's name and version.
    QAction &aboutAction() { return *m_miAbout; }
    QMenu &menu() { return m_menu; }
    QMenu &languageMenu() { return m_languageMenu; }
    const SessionBarControls &controls() const { return m_controls; }
    Ui::TfrmMain &ui() { return *m_ui; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct MenuEntry
    {
        MenuItem item;
        QAction *action;
        QPointer<QWidget> window;
    };

    void buildMenu();
    void relabel();
    void updateEnables();
    void updateCost();
    // Keeps the right edge at its place whatever the width.
    void anchor();
    void logOut();
    void showAbout();
    void handleBusMessage(TMessage &message);

    std::unique_ptr<Ui::TfrmMain> m_ui;
    TdmModule &m_module;
    LanguageTexts &m_texts;
    QMenu m_menu;
    QMenu m_languageMenu;
    std::vector<MenuEntry> m_entries;
    QAction *m_miLanguage = nullptr;
    QAction *m_miAbout = nullptr;
    SessionBarControls m_controls;
    TvnMessageMonitor m_bus;
};

} // namespace quaylo
