#pragma once

#include "core/Md5.h"
#include "platform/DefaultPrinter.h"
#include "settings/LocalSettingKinds.h"
#include "settings/SettingDefaults.h"

namespace quaylo::settings {

// Every per-PC value: its name, stored form and default, declared once. TvnLocalConfig derives
// a reader and a writer from each line.

inline constexpr DWordBool FindServer{"FindServer", true};
inline constexpr Text Server{"Server", Text::Trimmed, emptyText};
// The server the first announcement came from, kept by the terminal service: with discovery on,
// the only server from then on (anyone on the site's network can announce). Cleared in the editor.
inline constexpr Text LearnedServer{"LearnedServer", Text::Trimmed, emptyText};
inline constexpr DWordBool ThinClient{"ThinClient", false};
inline constexpr Text Guid{"Guid", Text::Trimmed, emptyText};
inline constexpr Text QuayloGuid{"QuayloGuid", Text::Trimmed, emptyText};
inline constexpr Text AuthorizationPassword{"AuthorizationPassword", Text::Trimmed, emptyText};
inline constexpr DWordInt HotKey{"HotKey", 0xC077}; // Ctrl+Alt+F8
// The digest of the administrator's password; blank counts as missing, which is the empty password.
inline constexpr Text Password{"Password", Text::BlankIsMissing, [] { return md5Hex(QString()); }};
inline constexpr Text Background1{"Background1", Text::AsStored, emptyText};
inline constexpr Text Background2{"Background2", Text::AsStored, emptyText};
inline constexpr Text Background3{"Background3", Text::AsStored, emptyText};
inline constexpr Text Background4{"Background4", Text::AsStored, emptyText};
inline constexpr Text CompanyLogo{"CompanyLogo", Text::AsStored, emptyText};
inline constexpr DWordInt FontColor1{"FontColor1", 0};
inline constexpr DWordInt FontColor2{"FontColor2", 0};
inline constexpr DWordInt FontColor3{"FontColor3", 0};
inline constexpr DWordInt FontColor4{"FontColor4", 0};
inline constexpr TextInt CurrDigits{"CurrDigits", 0, 4, 2};
inline constexpr TextInt CurrPlacement{"CurrPlacement", 0, 3, 1};
inline constexpr Text CurrSymbol{"CurrSymbol", Text::BlankIsMissing, [] { return QStringLiteral("\u20AC"); }};
inline constexpr TextInt PaymentDevice{"PaymentDevice", 0, 1, 1};
inline constexpr TextBool ShowLanguageBox{"ShowLanguageBox", true};
inline constexpr Text QuayloDefaultLanguage{"QuayloDefaultLanguage", Text::BlankIsMissing,
                                            [] { return QStringLiteral("English"); }};
inline constexpr TextBool VirtualDeviceAllowAddCredit{"VirtualDeviceAllowAddCredit", true};
inline constexpr TextAmount VirtualDeviceMaxAmount{"VirtualDeviceMaxAmount", 50000};
inline constexpr TextAmount VirtualDeviceMinAmount{"VirtualDeviceMinAmount", 10000};
inline constexpr TextAmount VirtualDeviceStep{"VirtualDeviceStep", 5000};
inline constexpr Text TicketDefaultPrinter{"TicketDefaultPrinter", Text::BlankIsMissing,
                                           [] { return QString::fromStdString(platform::defaultPrinterEntry()); }};
inline constexpr Text ReceiptHeader{"ReceiptHeader", Text::AsStored, emptyText};
inline constexpr Text ReceiptFooter{"ReceiptFooter", Text::AsStored, emptyText};
inline constexpr TextInt ReceiptWidth{"ReceiptWidth", 57, INT_MAX, 57};
inline constexpr AllowFlag AllowCoinAcceptor{"AllowCoinAcceptor"};
inline constexpr AllowFlag AllowBillAcceptor{"AllowBillAcceptor"};
inline constexpr Text CoinCom{"CoinCom", Text::AsStored, emptyText};
inline constexpr Text BillCom{"BillCom", Text::AsStored, emptyText};
inline constexpr Text AllowCoins{"AllowCoins", Text::AsStored, emptyText};
inline constexpr Text AllowBills{"AllowBills", Text::AsStored, emptyText};
inline constexpr Text ValueCoins{"ValueCoins", Text::AsStored, emptyText};
inline constexpr Text ValueBills{"ValueBills", Text::AsStored, emptyText};
inline constexpr Text CompanyName{"CompanyName", Text::AsStored, emptyText};
inline constexpr Text ConfigLanguage{"ConfigLanguage", Text::AsStored, [] { return QStringLiteral("English"); }};
// Key of the profile-text scrambler on the server link (default: the system's built-in key).
inline constexpr DWordInt ProfileKey{"ProfileKey", static_cast<int>(DefaultProfileKey)};
// The account the kiosk runs as: besides the system's own, the only one the terminal service obeys.
inline constexpr Text KioskAccount{"KioskAccount", Text::BlankIsMissing, [] { return QStringLiteral("Mervane"); }};
// The kiosk account's password, for the automatic logon on Windows (a Linux kiosk account has none).
inline constexpr Text KioskAccountPassword{"KioskAccountPassword", Text::BlankIsMissing, [] { return QStringLiteral("qvlk"); }};
// The maker's web server (e.g. "https://www.example.org/"); empty switches its calls off.
inline constexpr Text WebServer{"WebServer", Text::Trimmed, emptyText};

// The list TvnLocalConfig expands into readers, writers and its table of all values.
#define QUAYLO_LOCAL_SETTINGS(X)                                                                                       \
    X(FindServer) X(Server) X(ThinClient) X(Guid) X(QuayloGuid) X(AuthorizationPassword) X(HotKey) X(Password)         \
    X(Background1) X(Background2) X(Background3) X(Background4) X(CompanyLogo) X(FontColor1) X(FontColor2)             \
    X(FontColor3) X(FontColor4) X(CurrDigits) X(CurrPlacement) X(CurrSymbol) X(PaymentDevice) X(ShowLanguageBox)      \
    X(QuayloDefaultLanguage) X(VirtualDeviceAllowAddCredit) X(VirtualDeviceMaxAmount) X(VirtualDeviceMinAmount)       \
    X(VirtualDeviceStep) X(TicketDefaultPrinter) X(ReceiptHeader) X(ReceiptFooter) X(ReceiptWidth)                    \
    X(AllowCoinAcceptor) X(AllowBillAcceptor) X(CoinCom) X(BillCom) X(AllowCoins) X(AllowBills) X(ValueCoins)         \
    X(ValueBills) X(CompanyName) X(ConfigLanguage) X(ProfileKey) X(WebServer) X(KioskAccount)                 \
    X(KioskAccountPassword) X(LearnedServer)

} // namespace quaylo::settings
