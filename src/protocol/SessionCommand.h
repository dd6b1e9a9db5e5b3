#pragma once

#include "core/Enumerations.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace quaylo {

// Message codes of every framed link; byte 0 of each message payload.
enum TSessionCommand : std::uint8_t {
    cmdLog, cmdMervaneXML, cmdBreak, cmdLogOut, cmdUserData, cmdEditedUserData, cmdCreateUserAccount,
    cmdSessionCost, cmdSessionInfo, cmdMessage, cmdOrders, cmdProducts, cmdHistory, cmdLogHistory,
    cmdTransHistory, cmdTransaction, cmdClients, cmdAppNames, cmdMoneyCredit, cmdCodeCredit,
    cmdUserMoneyCredit, cmdUserCodeCredit, cmdAcceptCredit, cmdSystemEvent, cmdError, cmdRegistration,
    cmdPrintTransactions, cmdCheckUserData, cmdPing, cmdExecSysSecurityData, cmdExecPrintData,
    cmdExecCtrlAltDelData, cmdCreateNewTerminalGuid, cmdServerIPData, cmdQuayloCode,
    cmdCreateCodeFromCredit, cmdGetHotspotLists, cmdHotspotSettingList, cmdHotspotSessionMacList,
    cmdHotspotConnectedMacList, cmdHotspotLogStatisticMacList, cmdHotspotDataVolumeList, cmdFlatLog,
    cmdFlatPricings, cmdHotspotPayPalMacList
};

template <> struct EnumNames<TSessionCommand>
{
    static constexpr std::array names = {
        "cmdLog", "cmdMervaneXML", "cmdBreak", "cmdLogOut", "cmdUserData", "cmdEditedUserData",
        "cmdCreateUserAccount", "cmdSessionCost", "cmdSessionInfo", "cmdMessage", "cmdOrders", "cmdProducts",
        "cmdHistory", "cmdLogHistory", "cmdTransHistory", "cmdTransaction", "cmdClients", "cmdAppNames",
        "cmdMoneyCredit", "cmdCodeCredit", "cmdUserMoneyCredit", "cmdUserCodeCredit", "cmdAcceptCredit",
        "cmdSystemEvent", "cmdError", "cmdRegistration", "cmdPrintTransactions", "cmdCheckUserData", "cmdPing",
        "cmdExecSysSecurityData", "cmdExecPrintData", "cmdExecCtrlAltDelData", "cmdCreateNewTerminalGuid",
        "cmdServerIPData", "cmdQuayloCode", "cmdCreateCodeFromCredit", "cmdGetHotspotLists",
        "cmdHotspotSettingList", "cmdHotspotSessionMacList", "cmdHotspotConnectedMacList",
        "cmdHotspotLogStatisticMacList", "cmdHotspotDataVolumeList", "cmdFlatLog", "cmdFlatPricings",
        "cmdHotspotPayPalMacList"};
};

// One message: the command byte followed by its payload.
inline QByteArray buildMessage(TSessionCommand command, QByteArrayView payload = {})
{
    QByteArray message;
    message.reserve(1 + payload.size());
    message.append(static_cast<char>(command));
    message.append(payload);
    return message;
}

} // namespace quaylo
