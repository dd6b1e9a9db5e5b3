#pragma once

#include <QString>

namespace quaylo {

class TCCTalkAcceptor;
class TCoinMachine;
class TRemoteClient;
class TvnLocalConfig;

// The terminal's two acceptors and the money they take: which of them runs, and where what they
// credit goes. Each runs while the terminal is registered and connected, the local settings
// allow it, the money journal is writable, and no session or a prepaid one runs. What a device
// credits goes to the coin machine whatever the state: the money is in its cash box already.
class AcceptorPolicy
{
public:
    AcceptorPolicy(TCCTalkAcceptor &coins, TCCTalkAcceptor &notes, TCoinMachine &machine, const TRemoteClient &client,
                   const TvnLocalConfig &config);

    // Ports and channels from the local settings, and the event counters the journal holds: after
    // a restart, events already credited are not credited again and those missed are.
    void Configure();

    bool CoinAcceptorWanted() const;
    bool BillAcceptorWanted() const;
    // Switches each acceptor on or off as wanted; an acceptor already in that state is left alone.
    void Switch();

    // The journal's name for an acceptor's money: "coin" or "note".
    QString SourceOf(const TCCTalkAcceptor &acceptor) const;

private:
    bool wanted(bool allowedBySettings) const;

    TCCTalkAcceptor &m_coins;
    TCCTalkAcceptor &m_notes;
    TCoinMachine &m_machine;
    const TRemoteClient &m_client;
    const TvnLocalConfig &m_config;
    int m_creditedCanal = 0; // the channel of the coin or note being credited
};

} // namespace quaylo
