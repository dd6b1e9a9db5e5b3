/*
 * Tells whether a sender shares a subnet with one of this computer's interfaces, by matching it
 * against each interface address and its prefix length.
 */
#include "service/ConnectedNetwork.h"

#include <QNetworkInterface>

#include <algorithm>

namespace quaylo {

bool isOnConnectedNetwork(const QHostAddress &sender, int interfaceIndex)
{
    const auto covers = [&sender](const QNetworkInterface &interface) {
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        return std::any_of(entries.begin(), entries.end(), [&](const QNetworkAddressEntry &entry) {
            return entry.ip().protocol() == sender.protocol() && sender.isInSubnet(entry.ip(), entry.prefixLength());
        });
    };
    // An index that no longer names an interface gives an invalid one without addresses, so the
    // answer is false.
    if (interfaceIndex > 0)
        return covers(QNetworkInterface::interfaceFromIndex(interfaceIndex));
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    return std::any_of(all.begin(), all.end(), covers);
}

} // namespace quaylo
