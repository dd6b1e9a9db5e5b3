#include "profile/BuiltInProfiles.h"

#include "profile/ProfileConstants.h"
#include "profile/ProfileXml.h"

namespace quaylo {

namespace {

// A document with an empty root reads as every reader default.
TMervane readerDefaults()
{
    const QString emptyRoot = QStringLiteral("<%1 xmlns=\"%2\"/>")
                                  .arg(QLatin1String(ProfileRootElement), QLatin1String(ProfileNamespace));
    return readProfile(emptyRoot, RegionalSettings());
}

TWindowSecurityItem builtInWindowRule(const char *fileName, TWindoShowingAction action)
{
    TWindowSecurityItem rule;
    rule.ShowingAction = action;
    rule.RegExprFileName = QString::fromLatin1(fileName);
    rule.RegExprCaption = QStringLiteral("*");
    rule.RegExprClassName = QStringLiteral("*");
    rule.CloseType = wctWmClose;
    rule.WmCommandCloseId = 0;
    rule.ChildItems.IdentType = wciAll;
    return rule;
}

} // namespace

TMervane startupProfile()
{
    TMervane tree = readerDefaults();
    tree.SearchEngine.setUrl(QString::fromLatin1(DefaultSearchEngineUrl));
    return tree;
}

TMervane defaultProfile()
{
    TMervane tree = startupProfile();
    tree.Skin.DefaultLanguage = QStringLiteral("English");

    TLogonPageSkin &logon = tree.Skin.LogonPageSkin;
    logon.CustomerTitle = QStringLiteral("Welcome! You are surfing on {computer}");
    logon.ShowPrices = logon.showTermsOfUse = logon.ShowLanguageBox = logon.ShowPostPaidLogBar = true;
    logon.ShowPrePaidLogBar = logon.ShowUserLogBar = logon.ShowCodeLogBar = logon.ShowGuestLogBar = true;
    logon.ShowTitleBar = logon.AllowCreateNewUser = logon.AllowAddCredit = true;

    TTerminalPageSkin &terminal = tree.Skin.TerminalPageSkin;
    terminal.ShowSessionCostInfo = terminal.ShowOrderButton = terminal.ShowSessionInfoButton = true;
    terminal.ShowLogoutButton = terminal.ShowMessageButton = terminal.ShowLanguageBox = true;
    terminal.ShowAddCreditButton = terminal.ShowEditUserDataButton = true;

    TLogout &logout = tree.Logout;
    logout.ClearCache = logout.ClearCookies = logout.ClearHistory = logout.ClearTypedUrls = logout.CloseWindows = true;
    logout.PrintJobsAction = patCancelPaused;
    logout.TextEnabled = true;

    TSecurity &security = tree.Security;
    security.KeyBlocking.Enabled = true;
    security.KeyBlocking.NoCtrlShiftEsc = true;
    security.KeyBlocking.NoCtrlAltDel = true;
    security.WindowSecurityItems.Enabled = true;
    security.WindowSecurityItems.Items = {builtInWindowRule("taskmgr.exe", waClose),
                                          builtInWindowRule("IExplore.exe", waAllow),
                                          builtInWindowRule("Explorer.exe", waAllow)};

    tree.Printing.CanPrint = tree.Printing.Billable = tree.Printing.Monitoring = tree.Printing.NeedConfirmation = true;

    tree.Brovik.Enabled = true;
    tree.Brovik.SessionPricing.Billable = true;
    tree.Brovik.SessionPricing.DefaultPricing.BasicPricingItem.HourRate = Currency::fromUnits(1);
    return tree;
}

QString startupProfileText(const RegionalSettings &regional)
{
    return writeProfile(startupProfile(), regional);
}

QString defaultProfileText(const RegionalSettings &regional)
{
    return writeProfile(defaultProfile(), regional);
}

} // namespace quaylo
