#pragma once

#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Enumerations.h"
#include "profile/PriceLists.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace quaylo {

// The sections of the terminal profile. Each is a value type: copying one is the deep copy of
// its persistent original (owned objects copied into place, lists replaced item by item), and ==
// compares every property. A new object holds zero values; useful values come from a document.

enum TPrintJobsActionType : std::uint8_t { patNone, patCancelAll, patCancelPaused };
enum TWindoShowingAction : std::uint8_t { waClose, waCloseOnBackground, waAllow };
enum TWindowCloseType : std::uint8_t { wctWmClose, wctWmCommand };
enum TWindowChildWindowsIdentType : std::uint8_t { wciAll, wciOne };

// A key combination: low byte the virtual key, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
using TShortCut = std::uint16_t;
// 0x00BBGGRR.
using TColor = qint32;

struct TScriptFile
{
    bool Enabled = false;
    QString FileName;
    friend bool operator==(const TScriptFile &, const TScriptFile &) = default;
};

struct TTaskBarSkin
{
    bool Visible = false, ShowExternalWindows = false, ShowStartBar = false, ShowSoundBar = false,
         ShowSessionCostInfoBar = false, NotificationAreaEnabled = false, NotificationAreaRestricted = false,
         ShowLanguageBox = false, ShowTimeBar = false;
    friend bool operator==(const TTaskBarSkin &, const TTaskBarSkin &) = default;
};

struct TStartBarSkin
{
    bool ShowIEBrowser = false, ShowOrderButton = false, ShowMailButton = false, ShowSessioninfoButton = false,
         ShowTransinfoButton = false, ShowFilemanagerButton = false, ShowLogoutButton = false,
         ShowShutdownButton = false, ShowRestartButton = false;
    friend bool operator==(const TStartBarSkin &, const TStartBarSkin &) = default;
};

struct TDesktopSkin
{
    bool Visible = false;
    qint32 IconWidth = 0;
    bool ShowSessionCostInfoBar = false;
    bool MoveIcons = false;
    TColor TextColor = 0, TextOverColor = 0, TextOverBGColor = 0;
    QString FontFamily;
    qint32 FontSize = 0;
    QString DesktopCopyright;
    bool ShowIEBrowser = false;
    QString DesktopBG;
    bool ShowOrderButton = false, ShowMailButton = false, ShowSessioninfoButton = false, ShowTransinfoButton = false,
         ShowFilemanagerButton = false, ShowLogoutButton = false, ShowShutdownButton = false,
         ShowRestartButton = false, ShowLanguageBox = false;
    friend bool operator==(const TDesktopSkin &, const TDesktopSkin &) = default;
};

struct TLogonPageSkin
{
    bool Visible = false;
    bool CustomerTitleEnabled = false;
    QString CustomerTitle;
    QString CompanyLogo;
    bool ShowPrices = false, showTermsOfUse = false, ShowLanguageBox = false, ShowPostPaidLogBar = false,
         ShowPrePaidLogBar = false, ShowUserLogBar = false, ShowCodeLogBar = false, ShowGuestLogBar = false,
         ShowTitleBar = false, AllowCreateNewUser = false, AllowAddCredit = false, AllowUserFlat = false,
         AllowCodeFlat = false;
    friend bool operator==(const TLogonPageSkin &, const TLogonPageSkin &) = default;
};

struct TTerminalPageSkin
{
    bool Visible = false;
    qint32 Mode = 0;
    bool ShowWindowsTaskBar = false, ShowWindowsStartButton = false, ShowSessionCostInfo = false,
         ShowOrderButton = false, ShowMailButton = false, ShowSessionInfoButton = false, ShowTransInfoButton = false,
         ShowLogoutButton = false, ShowMessageButton = false, ShowShutdownButton = false, ShowRestartButton = false,
         ShowLanguageBox = false, ShowAddCreditButton = false, ShowEditUserDataButton = false;
    friend bool operator==(const TTerminalPageSkin &, const TTerminalPageSkin &) = default;
};

struct TBrowserSkin
{
    bool ShowStartPage = false, ShowAddressBar = false, ShowButtonBar = false, ShowSearchBox = false,
         ShowLanguageBox = false, ShowAddressBox = false, ShowForwardButton = false, ShowBackButton = false,
         ShowStopButton = false, ShowRefreshButton = false, ShowHomeButton = false, ShowSearchButton = false,
         ShowFilemangerButton = false, ShowLogoutButton = false, ShowPrintButton = false, ShowMailButton = false,
         ShowFavButton = false, ShowAddFavButton = false, NewWindowMaximized = false;
    QString Startpage; // the home page the screen saver returns to
    QString NewWindowStartpage;
    qint32 MaxBrowserWindows = 0;
    friend bool operator==(const TBrowserSkin &, const TBrowserSkin &) = default;
};

struct TSkin
{
    QString Name;
    QString DefaultLanguage;
    QStringList LanguageList;
    TTaskBarSkin TaskBarSkin;
    TStartBarSkin StartBarSkin;
    TDesktopSkin DesktopSkin;
    TLogonPageSkin LogonPageSkin;
    TTerminalPageSkin TerminalPageSkin;
    TBrowserSkin BrowserSkin;
    friend bool operator==(const TSkin &, const TSkin &) = default;
};

class TSearchEngine
{
public:
    // The stored address, or the built-in search address when it is blank.
    QString Url() const;
    void setUrl(const QString &url) { m_url = url; }
    TSearchEngine &operator=(const TSearchEngine &other)
    {
        m_url = other.Url(); // copies the value as read: a blank source becomes the built-in address
        return *this;
    }
    TSearchEngine() = default;
    TSearchEngine(const TSearchEngine &other) : m_url(other.Url()) {}
    friend bool operator==(const TSearchEngine &a, const TSearchEngine &b) { return a.Url() == b.Url(); }

private:
    QString m_url;
};

struct TProxy
{
    bool Enabled = false;
    QString Address;
    qint32 Port = 0;
    bool AutoLoad = false;
    QString Username, Password;
    friend bool operator==(const TProxy &, const TProxy &) = default;
};

struct TFavorites
{
    bool SaveFavorites = false;
    QString Filename;
    friend bool operator==(const TFavorites &, const TFavorites &) = default;
};

struct TSurfUrlItem
{
    QString RegExprUrl;
    bool Allowed = false;
    friend bool operator==(const TSurfUrlItem &, const TSurfUrlItem &) = default;
};

struct TSurfArea
{
    bool Enabled = false;
    bool AllowedDefault = false; // the document's Mode 1
    bool FrameCheck = false;
    std::vector<TSurfUrlItem> SurfUrlItems;
    bool ZeroZoneEnabled = false;
    QStringList ZeroUrls;
    friend bool operator==(const TSurfArea &, const TSurfArea &) = default;
};

struct TDownloadManager
{
    bool Enabled = false;
    QString DownloadFolder;
    bool DeleteDownloads = false, DeleteAtLogout = false, DeleteOldFiles = false;
    qint32 MaxDownloadAge = 0;
    bool DeleteDirectories = false;
    QStringList DeleteDirs;
    bool LimitDownloadSize = false;
    qint32 MaxDownloadSize = 0;
    bool DownloadAllowedUrls = false;
    QStringList DownloadUrls;
    friend bool operator==(const TDownloadManager &, const TDownloadManager &) = default;
};

struct TFullscreen
{
    bool Enabled = false;
    qint32 Mode = 0;
    bool HideScrollbar = false, HideTaskbar = false;
    QStringList BrowserbarUrls;
    friend bool operator==(const TFullscreen &, const TFullscreen &) = default;
};

struct TScreensaver
{
    bool Enabled = false;
    qint32 IdleTime = 0, Interval = 0;
    bool Random = false, Fullscreen = false, ReturnHomepage = false, HideMouse = false, SystemScreensaver = false,
         ClearCookies = false, ClearCache = false, ClearHistory = false, ClearTypedUrls = false,
         CloseWindows = false, CheckDirectInput = false;
    QStringList NavigateUrls;
    friend bool operator==(const TScreensaver &, const TScreensaver &) = default;
};

struct TNetaccess
{
    bool ExecuteScripts = false, ExecuteApplets = false, ExecuteActivex = false, DownloadImages = false,
         DownloadVideos = false, DownloadBGSounds = false, DownloadActivex = false, NoScriptErrors = false,
         DisableAccessibility = false, NoHttpUploads = false, EnableActivexBlocklist = false, PopupBlocking = false;
    QStringList ScriptUrls;
    friend bool operator==(const TNetaccess &, const TNetaccess &) = default;
};

struct TWatchdog
{
    bool Enabled = false, StartMonitoring = false;
    qint32 WatchdogTime = 0, DeactivatedTimeout = 0;
    bool MemCheck = false;
    qint32 MaxMemUsage = 0, MaxPageFile = 0;
    friend bool operator==(const TWatchdog &, const TWatchdog &) = default;
};

struct TNetworking
{
    qint32 Mode = 0;
    QString Connection, User, Pass;
    bool CheckIntranet = false, ConnectOnDemand = false;
    qint32 IdleTime = 0;
    bool DisableNetLogon = false;
    friend bool operator==(const TNetworking &, const TNetworking &) = default;
};

struct TMail
{
    QString SMTPServer;
    qint32 SMTPPort = 0;
    QString AccountOwner, DisplayName;
    bool SMTPAuthorization = false, POPforSMTP = false;
    QString POPServer;
    qint32 POPPort = 0;
    QString UserName, PassWord;
    bool SignatureEnabled = false, CustomerSignatureEnabled = false;
    QString CustomerSignatureCaption;
    friend bool operator==(const TMail &, const TMail &) = default;
};

struct TFilemanager
{
    bool AllowExecuteFiles = false, AllowBurn = false, ShowCopyrightNotice = false;
    QStringList VisiblePaths;
    friend bool operator==(const TFilemanager &, const TFilemanager &) = default;
};

struct TLogout
{
    bool ClearCookies = false, ClearCache = false, ClearHistory = false, ClearTypedUrls = false, CloseWindows = false;
    TPrintJobsActionType PrintJobsAction = patNone;
    TSystemActionType SystemAction = satNone;
    bool TextEnabled = false, CustomerTextEnabled = false;
    QString CustomerText;
    friend bool operator==(const TLogout &, const TLogout &) = default;
};

struct TSystemActionItem
{
    TSystemActionType Action = satNone;
    TWeekDays Weekdays = 0;
    TTime Time = 0;
    friend bool operator==(const TSystemActionItem &, const TSystemActionItem &) = default;
};

struct TSystemEvents
{
    bool Enabled = false, ShutdownEnabled = false;
    TTime ShutdownTime = 0;
    bool RebootEnabled = false;
    TTime RebootTime = 0;
    std::vector<TSystemActionItem> SystemActionList;
    bool ClearCacheShutdown = false, ClearCacheMidNight = false, AutomaticRestart = false;
    qint32 AutomaticRestartMinutes = 0;
    friend bool operator==(const TSystemEvents &, const TSystemEvents &) = default;
};

struct TScreenmode
{
    bool Enabled = false;
    qint32 Xres = 0, Yres = 0, Bitdepth = 0, Frequency = 0;
    bool Autoset = false;
    friend bool operator==(const TScreenmode &, const TScreenmode &) = default;
};

struct TPassword
{
    bool Enabled = false;
    TShortCut HotKey = 0;
    QString Password; // MD5 digest
    bool Quit = false, Shutdown = false, Reboot = false, Logout = false, BrovikAdmin = false;
    friend bool operator==(const TPassword &, const TPassword &) = default;
};

struct THotKeyItem
{
    TShortCut ShortCut = 0;
    friend bool operator==(const THotKeyItem &, const THotKeyItem &) = default;
};

struct TKeyBlocking
{
    bool Enabled = false, NoWinkeys = false, NoAltTab = false, NoAltEsc = false, NoCtrlEsc = false,
         NoCtrlShiftEsc = false, NoShiftF10 = false, NoAltF4 = false, NoCtrlAltF12 = false, NoCtrlAltDel = false;
    std::vector<THotKeyItem> NoHotKeys;
    friend bool operator==(const TKeyBlocking &, const TKeyBlocking &) = default;
};

struct TChildWindowSecurityItem
{
    qint32 ControlId = 0;
    QString RegExprCaption, RegExprClassName;
    friend bool operator==(const TChildWindowSecurityItem &, const TChildWindowSecurityItem &) = default;
};

struct TChildWindowSecurityItems
{
    std::vector<TChildWindowSecurityItem> Items;
    TWindowChildWindowsIdentType IdentType = wciAll;
    friend bool operator==(const TChildWindowSecurityItems &, const TChildWindowSecurityItems &) = default;
};

struct TWindowSecurityItem
{
    QString Language;
    TWindoShowingAction ShowingAction = waClose;
    bool CloseOnScreensaver = false, KillProcessOnClose = false, SecureShowing = false;
    QString RegExprFileName, RegExprCaption, RegExprClassName; // "*" wildcard patterns
    TWindowCloseType CloseType = wctWmClose;
    qint32 WmCommandCloseId = 0;
    TChildWindowSecurityItems ChildItems;
    friend bool operator==(const TWindowSecurityItem &, const TWindowSecurityItem &) = default;
};

struct TWindowSecurityItems
{
    std::vector<TWindowSecurityItem> Items;
    bool Enabled = false, ShowBlockMsg = false, AllowDefault = false;
    friend bool operator==(const TWindowSecurityItems &, const TWindowSecurityItems &) = default;
};

struct TSecurity
{
    bool CdLock = false, BlockRemovableStorage = false;
    qint32 NoShowDrives = 0, DisabledDrives = 0; // drive bit masks, bit 0 = A
    QString WinSecurityIds;
    qint32 WinSecurityByAccountType = 0;
    TKeyBlocking KeyBlocking;
    TWindowSecurityItems WindowSecurityItems;
    friend bool operator==(const TSecurity &, const TSecurity &) = default;
};

struct TProgramRunAsItem
{
    bool Enabled = false;
    QString Username, Password, Domainname;
    friend bool operator==(const TProgramRunAsItem &, const TProgramRunAsItem &) = default;
};

class TProgramItem
{
public:
    TProgramRunAsItem RunAs;
    QStringList AdditionalExeList;
    // Raised when FileName takes a different value. Not copied with the item.
    std::function<void(TProgramItem &sender)> OnChange;

    TProgramItem() = default;
    TProgramItem(const TProgramItem &other) : RunAs(other.RunAs), AdditionalExeList(other.AdditionalExeList), m_fileName(other.m_fileName) {}
    TProgramItem &operator=(const TProgramItem &other)
    {
        RunAs = other.RunAs;
        AdditionalExeList = other.AdditionalExeList;
        setFileName(other.m_fileName);
        return *this;
    }

    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    friend bool operator==(const TProgramItem &a, const TProgramItem &b)
    {
        return a.RunAs == b.RunAs && a.AdditionalExeList == b.AdditionalExeList && a.m_fileName == b.m_fileName;
    }

private:
    QString m_fileName;
};

struct TPageSetup
{
    QString Header, Footer;
    qint32 MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0;
    friend bool operator==(const TPageSetup &, const TPageSetup &) = default;
};

struct TPrinterItem
{
    QString PrinterName;
    Currency PagePrice;
    bool CanPrint = false, NeedConfirmation = false, Billable = false, Monitoring = false, LimitJobs = false;
    qint32 MaxJobs = 0;
    bool LimitPages = false;
    qint32 MaxPages = 0;
    friend bool operator==(const TPrinterItem &, const TPrinterItem &) = default;
};

struct TPrinting
{
    TPrinterItem DefaultPrinterItem;
    std::vector<TPrinterItem> PrinterItems;
    bool Billable = false, CanPrint = false, Monitoring = false, NeedConfirmation = false;
    TPageSetup PageSetup;
    friend bool operator==(const TPrinting &, const TPrinting &) = default;
};

struct TDisplayFormat
{
    QString CurrSymbol, CurrIsoSymbol;
    qint32 CurrPlacement = 0, CurrDigits = 0, TimeFomat = 0;
    // The amount mask built from symbol, digits and placement.
    QString CurrencyMask() const;
    friend bool operator==(const TDisplayFormat &, const TDisplayFormat &) = default;
};

struct TBrovik
{
    bool Enabled = false;
    Currency Tax;
    bool WarningEnabled = false;
    qint32 WarningSeconds = 0;
    TDisplayFormat DisplayFormat;
    bool MailPriceEnabled = false;
    Currency MailPrice;
    TSessionPricing SessionPricing;
    TAppPricing AppPricing;
    friend bool operator==(const TBrovik &, const TBrovik &) = default;
};

// The root of the profile.
struct TMervane
{
    QString ClientName;
    bool Active = false; // the terminal is in service
    TScriptFile ScriptFile;
    TSkin Skin;
    TSearchEngine SearchEngine;
    TProxy Proxy;
    TFavorites Favorites;
    TSurfArea SurfArea;
    TDownloadManager DownloadManager;
    TFullscreen Fullscreen;
    TScreensaver Screensaver;
    TNetaccess Netaccess;
    TWatchdog Watchdog;
    TNetworking Networking;
    TMail Mail;
    TFilemanager Filemanager;
    TLogout Logout;
    TSystemEvents SystemEvents;
    TScreenmode Screenmode;
    TPassword Password;
    TSecurity Security;
    std::vector<TProgramItem> Programs;
    TPrinting Printing;
    TBrovik Brovik;
    friend bool operator==(const TMervane &, const TMervane &) = default;
};

} // namespace quaylo
