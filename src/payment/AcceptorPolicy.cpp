#include "payment/AcceptorPolicy.h"

#include "payment/TCCTalkAcceptor.h"
#include "payment/TCoinMachine.h"

namespace quaylo {

AcceptorPolicy::AcceptorPolicy(TCCTalkAcceptor &coins, TCCTalkAcceptor &notes, TCoinMachine &machine,
                               const TRemoteClient &client, const TvnLocalConfig &config)
    : m_coins(coins),
      m_notes(notes),
      m_machine(machine),
      m_client(client),
      m_config(config)
{
    m_coins.setAcceptorType(atCoinAcceptor);
    m_notes.setAcceptorType(atBillAcceptor);
    for (TCCTalkAcceptor *acceptor : {&m_coins, &m_notes}) {
        acceptor->setActive(false);
        acceptor->OnCreditCanal = [this](TCCTalkAcceptor &, int canal) { m_creditedCanal = canal; };
        acceptor->OnCreditAmount = [this](TCCTalkAcceptor &sender, Currency amount) {
            m_machine.AcceptDeviceMoney(amount, SourceOf(sender), m_creditedCanal, sender.EventCounter());
        };
        acceptor->OnEventCounter = [this](TCCTalkAcceptor &sender, int counter) {
            m_machine.RecordDeviceEventCounter(SourceOf(sender), counter);
        };
        acceptor->OnEventsLost = [this](TCCTalkAcceptor &sender, int count) {
            m_machine.RecordLostEvents(SourceOf(sender), count, sender.EventCounter());
        };
    }
}

void AcceptorPolicy::Configure()
{
    m_coins.setPort(m_config.CoinCom());
    m_coins.setEnabledCanals(m_config.AllowCoins());
    m_coins.setAmountCanals(m_config.ValueCoins());
    m_notes.setPort(m_config.BillCom());
    m_notes.setEnabledCanals(m_config.AllowBills());
    m_notes.setAmountCanals(m_config.ValueBills());
    m_coins.setEventCounter(m_machine.DeviceEventCounter(SourceOf(m_coins)));
    m_notes.setEventCounter(m_machine.DeviceEventCounter(SourceOf(m_notes)));
}

bool AcceptorPolicy::wanted(bool allowedBySettings) const
{
    const TSessionType session = m_client.SessionType();
    return m_client.Registered() && m_client.Online() && allowedBySettings && m_machine.TakesMoney()
           && (session == stNone || isPrepaidSession(session));
}

bool AcceptorPolicy::CoinAcceptorWanted() const
{
    return wanted(m_config.AllowCoinAcceptor());
}

bool AcceptorPolicy::BillAcceptorWanted() const
{
    return wanted(m_config.AllowBillAcceptor());
}

void AcceptorPolicy::Switch()
{
    m_coins.setActive(CoinAcceptorWanted());
    m_notes.setActive(BillAcceptorWanted());
}

QString AcceptorPolicy::SourceOf(const TCCTalkAcceptor &acceptor) const
{
    return &acceptor == &m_coins ? QStringLiteral("coin") : QStringLiteral("note");
}

} // namespace quaylo
