#pragma once

#include "core/Currency.h"
#include "kiosk/LanguageKeys.h"

namespace quaylo {

// The logon screen's decisions, apart from its widgets.

enum class LogonPage { Logs, BillableSession, DisconnectedClient, DeactivatedClient, DisabledUsb };

struct LogonState
{
    bool mediumBlocked = false;
    bool billableEnded = false;
    bool connected = false;
    bool profileActive = false;
};

// The page the screen shows, in order of precedence: a blocked medium, a session to settle,
// then the link and whether the terminal is in service.
LogonPage selectLogonPage(const LogonState &state);

struct PaymentDeviceSettings
{
    int paymentDevice = 1; // 1: coin and note acceptors; 0: the on-screen virtual device
    bool allowAddCredit = true;
    Currency minAmount = Currency::fromRaw(10000);
    Currency maxAmount = Currency::fromRaw(50000);
};

// The amount to offer the coin machine for a step of the device amount (0 brings the virtual
// device back within its bounds). The virtual device never shows less than its minimum nor,
// when it may add credit, more than its maximum.
Currency deviceAmountOffer(Currency credit, Currency step, const PaymentDeviceSettings &settings);

// Language key (section 3) of the code panel's information text; while the terminal takes no
// money (its money journal cannot be written) the text says so.
lang::logon::Key paymentInfoKey(bool acceptorsAllowed, const PaymentDeviceSettings &settings, bool takesMoney = true);

} // namespace quaylo
