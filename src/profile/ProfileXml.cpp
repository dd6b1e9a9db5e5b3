#include "profile/ProfileXml.h"

#include "profile/ProfileConstants.h"

#include "profile/ProfileXmlAccess.h"

#include <sstream>

namespace quaylo {

namespace {

using profilexml::ProfileParseOptions;
using profilexml::XmlReader;
using profilexml::XmlWriter;

// The document, section by section, in the order it is written. One function serves both
// directions, so reader and writer cannot drift apart.

template <typename IO>
void visitPricingItem(const IO &io, TPricingItem &item)
{
    io.ranged("Type", item.PricingType, 0, 1, 0);
    io.decimal("BasicPricing/HourlyRate", item.BasicPricingItem.HourRate);
    io.ranged("BasicPricing/RoundEvery", item.BasicPricingItem.RoundEvery, 0, INT32_MAX, 60);
    io.items("BulkPricing", "Block", item.BulkPricingItems, [](const IO &block, TBulkPricingItem &entry) {
        block.integer("Time", entry.BlockTime, 0);
        block.decimal("Rate", entry.BlockRate);
    });
}

template <typename IO>
void visitSkin(const IO &io, TSkin &skin)
{
    io.string("Name", skin.Name);
    io.string("DefaultLanguage", skin.DefaultLanguage);
    io.strings("", "Language", skin.LanguageList);
    TTaskBarSkin &task = skin.TaskBarSkin;
    io.boolean("TaskBar@visible", task.Visible, true);
    io.boolean("TaskBar/ShowExternalWindows", task.ShowExternalWindows, true);
    io.boolean("TaskBar/ShowStartBar", task.ShowStartBar, true);
    io.boolean("TaskBar/ShowSoundBar", task.ShowSoundBar, true);
    io.boolean("TaskBar/ShowSessionCostInfoBar", task.ShowSessionCostInfoBar, true);
    io.boolean("TaskBar/TaskBarNotificationArea@enabled", task.NotificationAreaEnabled, true);
    io.boolean("TaskBar/TaskBarNotificationArea/Restricted", task.NotificationAreaRestricted, true);
    io.boolean("TaskBar/ShowTimeBar", task.ShowTimeBar, true);
    io.boolean("TaskBar/ShowLanguageBox", task.ShowLanguageBox, true);
    TStartBarSkin &start = skin.StartBarSkin;
    io.boolean("StartBar/ShowIEBrowser", start.ShowIEBrowser, true);
    io.boolean("StartBar/ShowOrderButton", start.ShowOrderButton, true);
    io.boolean("StartBar/ShowMailButton", start.ShowMailButton, true);
    io.boolean("StartBar/ShowSessionInfoButton", start.ShowSessioninfoButton, true);
    io.boolean("StartBar/ShowTransInfoButton", start.ShowTransinfoButton, true);
    io.boolean("StartBar/ShowFileManagerButton", start.ShowFilemanagerButton, true);
    io.boolean("StartBar/ShowLogoutButton", start.ShowLogoutButton, true);
    io.boolean("StartBar/ShowShutdownButton", start.ShowShutdownButton, true);
    io.boolean("StartBar/ShowRestartButton", start.ShowRestartButton, true);
    TDesktopSkin &desk = skin.DesktopSkin;
    io.boolean("Desktop@visible", desk.Visible, true);
    io.integer("Desktop/IconWidth", desk.IconWidth, 32);
    io.boolean("Desktop/ShowSessionCostInfoBar", desk.ShowSessionCostInfoBar, true);
    io.boolean("Desktop/MoveIcons", desk.MoveIcons, true);
    io.integer("Desktop/TextColor", desk.TextColor, 0);
    io.integer("Desktop/TextOverColor", desk.TextOverColor, 0);
    io.integer("Desktop/TextOverBGColor", desk.TextOverBGColor, 16777215);
    io.string("Desktop/FontFamily", desk.FontFamily);
    io.integer("Desktop/FontSize", desk.FontSize, 8);
    io.string("Desktop/DesktopCopyright", desk.DesktopCopyright);
    io.boolean("Desktop/ShowIEBrowser", desk.ShowIEBrowser, true);
    io.string("Desktop/DesktopBG", desk.DesktopBG);
    io.boolean("Desktop/ShowOrderButton", desk.ShowOrderButton, true);
    io.boolean("Desktop/ShowMailButton", desk.ShowMailButton, true);
    io.boolean("Desktop/ShowSessionInfoButton", desk.ShowSessioninfoButton, true);
    io.boolean("Desktop/ShowTransInfoButton", desk.ShowTransinfoButton, true);
    io.boolean("Desktop/ShowFileManagerButton", desk.ShowFilemanagerButton, true);
    io.boolean("Desktop/ShowLogoutButton", desk.ShowLogoutButton, true);
    io.boolean("Desktop/ShowShutdownButton", desk.ShowShutdownButton, true);
    io.boolean("Desktop/ShowRestartButton", desk.ShowRestartButton, true);
    io.boolean("Desktop/ShowLanguageBox", desk.ShowLanguageBox, true);
    TLogonPageSkin &logon = skin.LogonPageSkin;
    io.boolean("LogonPage@visible", logon.Visible, false);
    io.boolean("LogonPage/CustomerTitle@enabled", logon.CustomerTitleEnabled, false);
    io.string("LogonPage/CustomerTitle", logon.CustomerTitle);
    io.string("LogonPage/CompanyLogo", logon.CompanyLogo);
    io.boolean("LogonPage/ShowPrices", logon.ShowPrices, false);
    io.boolean("LogonPage/ShowTermsOfUse", logon.showTermsOfUse, false);
    io.boolean("LogonPage/ShowLanguageBox", logon.ShowLanguageBox, false);
    io.boolean("LogonPage/ShowPostPaidLogBar", logon.ShowPostPaidLogBar, false);
    io.boolean("LogonPage/ShowPrePaidLogBar", logon.ShowPrePaidLogBar, false);
    io.boolean("LogonPage/ShowUserLogBar", logon.ShowUserLogBar, false);
    io.boolean("LogonPage/ShowCodeLogBar", logon.ShowCodeLogBar, false);
    io.boolean("LogonPage/ShowGuestLogBar", logon.ShowGuestLogBar, false);
    io.boolean("LogonPage/ShowTitleBar", logon.ShowTitleBar, false);
    io.boolean("LogonPage/AllowCreateNewUser", logon.AllowCreateNewUser, false);
    io.boolean("LogonPage/AllowAddCredit", logon.AllowAddCredit, false);
    io.boolean("LogonPage/AllowUserFlat", logon.AllowUserFlat, false);
    io.boolean("LogonPage/AllowCodeFlat", logon.AllowCodeFlat, false);
    TTerminalPageSkin &terminal = skin.TerminalPageSkin;
    io.boolean("TerminalPage@visible", terminal.Visible, false);
    io.integer("TerminalPage/Mode", terminal.Mode, 0);
    io.boolean("TerminalPage/ShowWindowsTaskBar", terminal.ShowWindowsTaskBar, false);
    io.boolean("TerminalPage/ShowWindowsStartButton", terminal.ShowWindowsStartButton, false);
    io.boolean("TerminalPage/ShowSessionCostInfo", terminal.ShowSessionCostInfo, false);
    io.boolean("TerminalPage/ShowOrderButton", terminal.ShowOrderButton, false);
    io.boolean("TerminalPage/ShowMailButton", terminal.ShowMailButton, false);
    io.boolean("TerminalPage/ShowSessionInfoButton", terminal.ShowSessionInfoButton, false);
    io.boolean("TerminalPage/ShowTransInfoButton", terminal.ShowTransInfoButton, false);
    io.boolean("TerminalPage/ShowLogoutButton", terminal.ShowLogoutButton, false);
    io.boolean("TerminalPage/ShowMessageButton", terminal.ShowMessageButton, false);
    io.boolean("TerminalPage/ShowShutdownButton", terminal.ShowShutdownButton, false);
    io.boolean("TerminalPage/ShowRestartButton", terminal.ShowRestartButton, false);
    io.boolean("TerminalPage/ShowLanguageBox", terminal.ShowLanguageBox, false);
    io.boolean("TerminalPage/ShowAddCreditButton", terminal.ShowAddCreditButton, false);
    io.boolean("TerminalPage/ShowEditUserDataButton", terminal.ShowEditUserDataButton, false);
    TBrowserSkin &browser = skin.BrowserSkin;
    io.boolean("Browser/ShowStartPage", browser.ShowStartPage, false);
    io.boolean("Browser/ShowAddressBar", browser.ShowAddressBar, false);
    io.boolean("Browser/ShowButtonBar", browser.ShowButtonBar, false);
    io.boolean("Browser/ShowSearchBox", browser.ShowSearchBox, false);
    io.boolean("Browser/ShowLanguageBox", browser.ShowLanguageBox, false);
    io.boolean("Browser/ShowAddressBox", browser.ShowAddressBox, false);
    io.boolean("Browser/ShowForwardButton", browser.ShowForwardButton, false);
    io.boolean("Browser/ShowBackButton", browser.ShowBackButton, false);
    io.boolean("Browser/ShowStopButton", browser.ShowStopButton, false);
    io.boolean("Browser/ShowRefreshButton", browser.ShowRefreshButton, false);
    io.boolean("Browser/ShowHomeButton", browser.ShowHomeButton, false);
    io.boolean("Browser/ShowSearchButton", browser.ShowSearchButton, false);
    io.boolean("Browser/ShowFilemangerButton", browser.ShowFilemangerButton, false);
    io.boolean("Browser/ShowLogoutButton", browser.ShowLogoutButton, false);
    io.boolean("Browser/ShowPrintButton", browser.ShowPrintButton, false);
    io.boolean("Browser/ShowMailButton", browser.ShowMailButton, false);
    io.boolean("Browser/ShowFavButton", browser.ShowFavButton, false);
    io.boolean("Browser/ShowAddFavButton", browser.ShowAddFavButton, false);
    io.boolean("Browser/NewWindowMaximized", browser.NewWindowMaximized, false);
    io.string("Browser/Startpage", browser.Startpage);
    io.string("Browser/NewWindowStartpage", browser.NewWindowStartpage);
    io.integer("Browser/MaxBrowserWindows", browser.MaxBrowserWindows, 5);
}

template <typename IO>
void visitSurfAndDownloads(const IO &root, TMervane &m)
{
    root.boolean("Proxy@enabled", m.Proxy.Enabled, false);
    root.string("Proxy/Address", m.Proxy.Address);
    root.integer("Proxy/Port", m.Proxy.Port, 80);
    root.boolean("Proxy/AutoLoad", m.Proxy.AutoLoad, false);
    root.string("Proxy/Username", m.Proxy.Username);
    root.string("Proxy/Password", m.Proxy.Password);
    root.boolean("Favorites/SaveFavorites", m.Favorites.SaveFavorites, true);
    root.string("Favorites/Filename", m.Favorites.Filename);

    const IO surf = root.section("SurfArea");
    TSurfArea &area = m.SurfArea;
    surf.boolean("@enabled", area.Enabled, false);
    surf.modeFlag("Mode", area.AllowedDefault);
    surf.boolean("FrameCheck", area.FrameCheck, true);
    surf.items("", "Url", area.SurfUrlItems, [](const IO &url, TSurfUrlItem &item) {
        url.string("", item.RegExprUrl);
        url.boolean("@allowed", item.Allowed, true);
    });
    surf.boolean("ZeroZone@enabled", area.ZeroZoneEnabled, false);
    surf.strings("ZeroZone", "Url", area.ZeroUrls);

    const IO downloads = root.section("DownloadManager");
    TDownloadManager &d = m.DownloadManager;
    downloads.boolean("@enabled", d.Enabled, false);
    downloads.string("DownloadFolder", d.DownloadFolder);
    downloads.boolean("DeleteDownloads@enabled", d.DeleteDownloads, false);
    downloads.boolean("DeleteDownloads/DeleteAtLogout", d.DeleteAtLogout, false);
    downloads.boolean("DeleteDownloads/DeleteOldFiles@enabled", d.DeleteOldFiles, false);
    downloads.integer("DeleteDownloads/DeleteOldFiles/MaxDownloadAge", d.MaxDownloadAge, 10);
    downloads.boolean("DeleteDownloads/DeleteDirectories@enabled", d.DeleteDirectories, false);
    downloads.strings("DeleteDownloads/DeleteDirectories", "Dir", d.DeleteDirs);
    downloads.boolean("LimitDownloadSize@enabled", d.LimitDownloadSize, false);
    downloads.integer("LimitDownloadSize/MaxDownloadSize", d.MaxDownloadSize, 10000);
    downloads.boolean("DownloadAllowedUrls@enabled", d.DownloadAllowedUrls, false);
    downloads.strings("DownloadAllowedUrls", "Url", d.DownloadUrls);

    const IO full = root.section("Fullscreen");
    full.boolean("@enabled", m.Fullscreen.Enabled, false);
    full.integer("Mode", m.Fullscreen.Mode, 0);
    full.boolean("HideScrollbar", m.Fullscreen.HideScrollbar, false);
    full.boolean("HideTaskbar", m.Fullscreen.HideTaskbar, false);
    full.strings("BrowserbarUrls", "Url", m.Fullscreen.BrowserbarUrls);
}

template <typename IO>
void visitBrowserAndMachine(const IO &root, TMervane &m)
{
    const IO saver = root.section("Screensaver");
    TScreensaver &s = m.Screensaver;
    saver.boolean("@enabled", s.Enabled, false);
    saver.integer("IdleTime", s.IdleTime, 30);
    saver.integer("Interval", s.Interval, 40);
    saver.boolean("Random", s.Random, false);
    saver.boolean("Fullscreen", s.Fullscreen, false);
    saver.boolean("ReturnHomepage", s.ReturnHomepage, false);
    saver.boolean("HideMouse", s.HideMouse, false);
    saver.boolean("SystemScreensaver", s.SystemScreensaver, false);
    saver.boolean("ClearCache", s.ClearCache, false);
    saver.boolean("ClearCookies", s.ClearCookies, false);
    saver.boolean("ClearHistory", s.ClearHistory, false);
    saver.boolean("ClearTypedUrls", s.ClearTypedUrls, false);
    saver.boolean("CloseWindows", s.CloseWindows, false);
    saver.boolean("CheckDirectInput", s.CheckDirectInput, false);
    saver.strings("NavigateUrls", "Url", s.NavigateUrls);

    const IO net = root.section("Netaccess");
    TNetaccess &n = m.Netaccess;
    net.boolean("ExecuteScripts", n.ExecuteScripts, false);
    net.boolean("ExecuteApplets", n.ExecuteApplets, false);
    net.boolean("ExecuteActivex", n.ExecuteActivex, false);
    net.boolean("DownloadImages", n.DownloadImages, false);
    net.boolean("DownloadVideos", n.DownloadVideos, false);
    net.boolean("DownloadBGSounds", n.DownloadBGSounds, false);
    net.boolean("DownloadActivex", n.DownloadActivex, false);
    net.boolean("NoScriptErrors", n.NoScriptErrors, false);
    net.boolean("DisableAccessibility", n.DisableAccessibility, false);
    net.boolean("NoHttpUploads", n.NoHttpUploads, false);
    net.boolean("EnableActivexBlocklist", n.EnableActivexBlocklist, false);
    net.boolean("PopupBlocking", n.PopupBlocking, false);
    net.strings("ScriptUrls", "Url", n.ScriptUrls);

    root.boolean("Watchdog@enabled", m.Watchdog.Enabled, false);
    root.boolean("Watchdog/StartMonitoring", m.Watchdog.StartMonitoring, false);
    root.integer("Watchdog/WatchdogTime", m.Watchdog.WatchdogTime, 20);
    root.integer("Watchdog/DeactivatedTimeout", m.Watchdog.DeactivatedTimeout, 40);
    root.boolean("Watchdog/MemCheck@enabled", m.Watchdog.MemCheck, false);
    root.integer("Watchdog/MemCheck/MaxMemUsage", m.Watchdog.MaxMemUsage, 446);
    root.integer("Watchdog/MemCheck/MaxPageFile", m.Watchdog.MaxPageFile, 90);
    root.integer("Networking/Mode", m.Networking.Mode, 90);
    root.string("Networking/Connection", m.Networking.Connection);
    root.string("Networking/User", m.Networking.User);
    root.string("Networking/Pass", m.Networking.Pass);
    root.boolean("Networking/CheckIntranet", m.Networking.CheckIntranet, false);
    root.boolean("Networking/ConnectOnDemand", m.Networking.ConnectOnDemand, false);
    root.integer("Networking/IdleTime", m.Networking.IdleTime, 20);
    root.boolean("Networking/DisableNetLogon", m.Networking.DisableNetLogon, false);

    TMail &mail = m.Mail;
    root.string("Mail/SMTPServer", mail.SMTPServer);
    root.integer("Mail/SMTPPort", mail.SMTPPort, 25);
    root.string("Mail/AccountOwner", mail.AccountOwner);
    root.string("Mail/DisplayName", mail.DisplayName);
    root.boolean("Mail/SMTPAuthorization@enabled", mail.SMTPAuthorization, false);
    root.boolean("Mail/SMTPAuthorization/POPforSMTP", mail.POPforSMTP, false);
    root.string("Mail/SMTPAuthorization/POPServer", mail.POPServer);
    root.integer("Mail/SMTPAuthorization/POPPort", mail.POPPort, 110);
    root.string("Mail/SMTPAuthorization/UserName", mail.UserName);
    root.string("Mail/SMTPAuthorization/PassWord", mail.PassWord);
    root.boolean("Mail/Signature@enabled", mail.SignatureEnabled, false);
    root.boolean("Mail/Signature/CustomerSignature@enabled", mail.CustomerSignatureEnabled, false);
    root.string("Mail/Signature/CustomerSignature", mail.CustomerSignatureCaption);
    root.boolean("FileManager/AllowExecuteFiles", m.Filemanager.AllowExecuteFiles, false);
    root.boolean("FileManager/AllowBurn", m.Filemanager.AllowBurn, true);
    root.boolean("FileManager/ShowCopyrightNotice", m.Filemanager.ShowCopyrightNotice, true);
    root.strings("FileManager/VisiblePaths", "Url", m.Filemanager.VisiblePaths);
}

template <typename IO>
void visitSessionEdges(const IO &root, TMervane &m)
{
    const IO logout = root.section("Logout");
    TLogout &l = m.Logout;
    logout.boolean("ClearCache", l.ClearCache, false);
    logout.boolean("ClearCookies", l.ClearCookies, false);
    logout.boolean("ClearHistory", l.ClearHistory, false);
    logout.boolean("ClearTypedUrls", l.ClearTypedUrls, false);
    logout.boolean("CloseWindows", l.CloseWindows, false);
    logout.ranged("PrintJobsAction", l.PrintJobsAction, 0, 2, 0);
    logout.ranged("SystemAction", l.SystemAction, 0, 4, 0);
    logout.boolean("Text@enabled", l.TextEnabled, false);
    logout.boolean("Text/CustomerText@enabled", l.CustomerTextEnabled, false);
    logout.string("Text/CustomerText", l.CustomerText);

    const IO system = root.section("System");
    TSystemEvents &e = m.SystemEvents;
    system.boolean("@enabled", e.Enabled, false);
    system.boolean("Shutdown@enabled", e.ShutdownEnabled, false);
    system.time("Shutdown@time", e.ShutdownTime);
    system.boolean("Reboot@enabled", e.RebootEnabled, false);
    system.time("Reboot@time", e.RebootTime);
    system.items("ShutdownList", "ShutdownEntry", e.SystemActionList, [](const IO &entry, TSystemActionItem &item) {
        entry.ranged("Action", item.Action, 0, 4, 0);
        entry.days("Weekdays", item.Weekdays);
        entry.time("Time", item.Time);
    });
    system.boolean("ClearCacheShutdown", e.ClearCacheShutdown, false);
    system.boolean("ClearCacheMidnight", e.ClearCacheMidNight, false);
    system.boolean("AutomaticRestart@enabled", e.AutomaticRestart, false);
    system.integer("AutomaticRestart/RestartTime", e.AutomaticRestartMinutes, 300);

    root.boolean("Screenmode@enabled", m.Screenmode.Enabled, false);
    root.integer("Screenmode/Xres", m.Screenmode.Xres, 800);
    root.integer("Screenmode/Yres", m.Screenmode.Yres, 600);
    root.integer("Screenmode/Bitdepth", m.Screenmode.Bitdepth, 16);
    root.integer("Screenmode/Frequency", m.Screenmode.Frequency, 56);
    root.boolean("Screenmode/Autoset", m.Screenmode.Autoset, false);
    TPassword &p = m.Password;
    root.boolean("Password@enabled", p.Enabled, false);
    root.ranged("Password/Hotkey", p.HotKey, 0, 65535, 0);
    root.string("Password/Password", p.Password);
    root.boolean("Password/Quit", p.Quit, false);
    root.boolean("Password/Shutdown", p.Shutdown, false);
    root.boolean("Password/Reboot", p.Reboot, false);
    root.boolean("Password/Logout", p.Logout, false);
    root.boolean("Password/BrovikAdmin", p.BrovikAdmin, false);
}

template <typename IO>
void visitSecurity(const IO &security, TSecurity &s)
{
    security.boolean("CDLock", s.CdLock, false);
    security.boolean("BlockRemovableStorage", s.BlockRemovableStorage, false);
    security.integer("NoShowDrives", s.NoShowDrives, 0);
    security.integer("DisabledDrives", s.DisabledDrives, 0);
    security.string("WinSecurityIds", s.WinSecurityIds);
    security.integer("WinSecurityByAccountType", s.WinSecurityByAccountType, 0);
    const IO keys = security.section("KeyBlocking");
    TKeyBlocking &k = s.KeyBlocking;
    keys.boolean("@enabled", k.Enabled, false);
    keys.boolean("NoWinkeys", k.NoWinkeys, false);
    keys.boolean("NoAltTab", k.NoAltTab, false);
    keys.boolean("NoAltEsc", k.NoAltEsc, false);
    keys.boolean("NoCtrlEsc", k.NoCtrlEsc, false);
    keys.boolean("NoCtrlShiftEsc", k.NoCtrlShiftEsc, false);
    keys.boolean("NoShiftF10", k.NoShiftF10, false);
    keys.boolean("NoAltF4", k.NoAltF4, false);
    keys.boolean("NoCtrlAltF12", k.NoCtrlAltF12, false);
    keys.boolean("NoCtrlAltDel", k.NoCtrlAltDel, false);
    keys.items("", "NoHotKey", k.NoHotKeys,
               [](const IO &hotKey, THotKeyItem &item) { hotKey.ranged("", item.ShortCut, 0, 65535, 0); });
    const IO windows = security.section("WindowManager");
    TWindowSecurityItems &w = s.WindowSecurityItems;
    windows.boolean("@enabled", w.Enabled, false);
    windows.boolean("ShowBlockMsg", w.ShowBlockMsg, false);
    windows.boolean("AllowDefault", w.AllowDefault, true);
    windows.items("", "Window", w.Items, [](const IO &window, TWindowSecurityItem &item) {
        window.string("Language", item.Language);
        window.ranged("Action", item.ShowingAction, 0, 2, 2);
        window.boolean("CloseOnScreensaver", item.CloseOnScreensaver, false);
        window.boolean("KillProcessOnClose", item.KillProcessOnClose, false);
        window.boolean("SecureShowing", item.SecureShowing, false);
        window.string("FileName", item.RegExprFileName);
        window.string("Caption", item.RegExprCaption);
        window.string("ClassName", item.RegExprClassName);
        window.ranged("CloseType", item.CloseType, 0, 1, 0);
        window.integer("WmCommandCloseId", item.WmCommandCloseId, -1);
        window.ranged("ChildWindowsIdentType", item.ChildItems.IdentType, 0, 1, 1);
        window.items("", "Childwindow", item.ChildItems.Items, [](const IO &child, TChildWindowSecurityItem &entry) {
            child.integer("ControlId", entry.ControlId, -1);
            child.string("Caption", entry.RegExprCaption);
            child.string("ClassName", entry.RegExprClassName);
        });
    });
}

template <typename IO>
void visitPrinter(const IO &printer, TPrinterItem &item, bool defaultPrinter)
{
    printer.boolean("@enabled", item.CanPrint, false);
    if (!defaultPrinter)
        printer.string("Name", item.PrinterName);
    // The default printer writes NeedConfirmation first; a listed printer writes it third.
    if (defaultPrinter)
        printer.boolean("NeedConfirmation", item.NeedConfirmation, false);
    printer.boolean("Billable", item.Billable, false);
    printer.boolean("Monitoring", item.Monitoring, false);
    if (!defaultPrinter)
        printer.boolean("NeedConfirmation", item.NeedConfirmation, false);
    printer.decimal("PagePrice", item.PagePrice);
    printer.boolean("LimitJobs", item.LimitJobs, false);
    printer.integer("MaxJobs", item.MaxJobs, 4);
    printer.boolean("LimitPages", item.LimitPages, false);
    printer.integer("MaxPages", item.MaxPages, 4);
}

template <typename IO>
void visitProgramsAndPrinting(const IO &root, TMervane &m)
{
    root.section("Programs").items("", "Program", m.Programs, [](const IO &program, TProgramItem &item) {
        QString fileName = item.FileName();
        program.string("FileName", fileName);
        if constexpr (IO::Reading)
            item.setFileName(fileName);
        program.boolean("RunAs@enabled", item.RunAs.Enabled, false);
        program.string("RunAs/UserName", item.RunAs.Username);
        program.string("RunAs/Password", item.RunAs.Password);
        program.string("RunAs/DomainName", item.RunAs.Domainname);
        program.strings("", "AdditionalExe", item.AdditionalExeList);
    });

    const IO printing = root.section("Printing");
    TPrinting &p = m.Printing;
    printing.boolean("@enabled", p.CanPrint, false);
    printing.boolean("Billable", p.Billable, false);
    printing.boolean("Monitoring", p.Monitoring, false);
    printing.boolean("NeedConfirmation", p.NeedConfirmation, false);
    visitPrinter(printing.section("DefaultPrinter"), p.DefaultPrinterItem, true);
    printing.items("PrinterList", "Printer", p.PrinterItems,
                   [](const IO &printer, TPrinterItem &item) { visitPrinter(printer, item, false); });
    printing.string("PageSetup/Header", p.PageSetup.Header);
    printing.string("PageSetup/Footer", p.PageSetup.Footer);
    printing.integer("PageSetup/MarginTop", p.PageSetup.MarginTop, 4);
    printing.integer("PageSetup/MarginBottom", p.PageSetup.MarginBottom, 4);
    printing.integer("PageSetup/MarginLeft", p.PageSetup.MarginLeft, 4);
    printing.integer("PageSetup/MarginRight", p.PageSetup.MarginRight, 4);
}

template <typename IO>
void visitBrovik(const IO &brovik, TBrovik &b)
{
    brovik.boolean("@enabled", b.Enabled, false);
    brovik.decimal("Tax", b.Tax);
    brovik.boolean("WarningSeconds@enabled", b.WarningEnabled, false);
    brovik.integer("WarningSeconds", b.WarningSeconds, 60);
    brovik.boolean("MailPrice@enabled", b.MailPriceEnabled, false);
    brovik.decimal("MailPrice", b.MailPrice);
    brovik.string("DisplayFormat/Currency/Symbol", b.DisplayFormat.CurrSymbol);
    brovik.string("DisplayFormat/Currency/IsoSymbol", b.DisplayFormat.CurrIsoSymbol);
    brovik.integer("DisplayFormat/Currency/Placement", b.DisplayFormat.CurrPlacement, 3);
    brovik.integer("DisplayFormat/Currency/Digits", b.DisplayFormat.CurrDigits, 2);
    brovik.integer("DisplayFormat/TimeFormat", b.DisplayFormat.TimeFomat, 0);

    const IO apps = brovik.section("ApplicationPricing");
    TAppPricing &a = b.AppPricing;
    apps.boolean("@enabled", a.Billable, false);
    apps.boolean("NeedConfirmation", a.NeedConfirmation, false);
    apps.boolean("DefaultApplication@enabled", a.DefaultItem.Billable, false);
    apps.decimal("DefaultApplication/OncePrice", a.DefaultItem.OncePrice);
    apps.items("", "Application", a.Items, [](const IO &app, TAppPricingItem &item) {
        app.boolean("@enabled", item.Billable, false);
        app.string("Filename", item.FileName);
        app.decimal("OncePrice", item.OncePrice);
    });

    const IO session = brovik.section("SessionPricing");
    TSessionPricing &s = b.SessionPricing;
    session.boolean("@enabled", s.Billable, false);
    session.decimal("MinPrice", s.MinPrice);
    session.decimal("BasicFee", s.BasicFee);
    visitPricingItem(session, s.DefaultPricing);
    session.items("DayPricing", "DaysBlock", s.DayPricing, [](const IO &zone, TDayPricingItem &item) {
        TTime start = item.StartTime();
        TTime end = item.EndTime();
        zone.time("StartTime", start);
        zone.time("EndTime", end);
        if constexpr (IO::Reading) {
            item.setStartTime(start);
            item.setEndTime(end);
        }
        zone.days("Days", item.WeekDays);
        visitPricingItem(zone, item);
    });
}

template <typename IO>
void visitProfile(const IO &root, TMervane &m)
{
    root.string("ClientName", m.ClientName);
    root.boolean("Active", m.Active, true);
    root.boolean("ScriptFile@enabled", m.ScriptFile.Enabled, false);
    root.string("ScriptFile", m.ScriptFile.FileName);
    QString searchUrl = m.SearchEngine.Url();
    root.string("SearchEngine", searchUrl);
    if constexpr (IO::Reading)
        m.SearchEngine.setUrl(searchUrl);
    visitSkin(root.section("Skin"), m.Skin);
    visitSurfAndDownloads(root, m);
    visitBrowserAndMachine(root, m);
    visitSessionEdges(root, m);
    visitSecurity(root.section("Security"), m.Security);
    visitProgramsAndPrinting(root, m);
    visitBrovik(root.section("Brovik"), m.Brovik);
}

} // namespace

TMervane readProfile(const QString &text, const RegionalSettings &regional)
{
    pugi::xml_document document;
    QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(utf8.data(), static_cast<std::size_t>(utf8.size()),
                                                                       ProfileParseOptions, pugi::encoding_utf8);
    if (!parsed)
        throw ProfileReadError(std::string("not well-formed XML: ") + parsed.description() + " at offset "
                               + std::to_string(parsed.offset));
    const pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != ProfileRootElement)
        throw ProfileReadError(std::string("the root element is <") + root.name() + ">, not <" + ProfileRootElement + ">");
    if (std::string(root.attribute("xmlns").value()) != ProfileNamespace)
        throw ProfileReadError(std::string("the root element is not in the namespace ") + ProfileNamespace);
    TMervane tree;
    profilexml::ElementFinder finder;
    visitProfile(XmlReader(root, regional, finder), tree);
    return tree;
}

QString writeProfile(const TMervane &tree, const RegionalSettings &regional)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("Windows-1252");
    pugi::xml_node root = document.append_child(ProfileRootElement);
    root.append_attribute("xmlns").set_value(ProfileNamespace);
    root.append_attribute("xmlns:dt").set_value(ProfileDataTypesNamespace);
    root.append_attribute("version").set_value(ProfileVersion);
    // The writer only reads the tree; the visit functions serve both directions.
    visitProfile(XmlWriter(root, regional), const_cast<TMervane &>(tree));

    std::ostringstream out;
    document.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    QString text = QString::fromStdString(out.str());
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

} // namespace quaylo
