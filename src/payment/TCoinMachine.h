#pragma once

#include "core/Currency.h"
#include "protocol/CoinCreditStore.h"
#include "protocol/TRemoteClient.h"

#include <QPointer>

#include <functional>

namespace quaylo {

// Collects the money that acceptors report; the credit is turned into a prepaid code by the
// remote client.
class TCoinMachine : public CoinCreditStore
{
public:
    using TCoinEvent = std::function<void(TCoinMachine &sender, Currency amount, bool &accept)>;
    using TCoinAcceptEvent = std::function<void(TCoinMachine &sender, Currency amount)>;

    explicit TCoinMachine(QObject *owner = nullptr);

    Currency Credit() const override { return m_credit; }
    TRemoteClient *RemoteClient() const { return m_remoteClient; }
    void setRemoteClient(TRemoteClient *client) { m_remoteClient = client; }

    TCoinEvent BeforeCoinInsert;
    TCoinAcceptEvent OnCoinInsertAccept;
    std::function<void(TCoinMachine &sender)> OnCreditChange;

    // Takes an amount from an acceptor; refused unless the terminal is registered and no session,
    // or a prepaid one, runs. The money stays in the machine until a code is bought with it.
    bool InsertCoin(Currency amount);
    void AddCredit(Currency delta) override;
    // Announces a change (bus 33); an equal value does nothing.
    void SetCredit(Currency value);

private:
    Currency m_credit;
    QPointer<TRemoteClient> m_remoteClient;
};

} // namespace quaylo
