#pragma once

#include <QHostAddress>

namespace quaylo {

// Whether `sender` lies on a network of the interface a datagram came in on (of any interface
// when the system did not say which, index 0): a host of the site's own network, not one whose
// datagrams were routed in.
bool isOnConnectedNetwork(const QHostAddress &sender, int interfaceIndex);

} // namespace quaylo
