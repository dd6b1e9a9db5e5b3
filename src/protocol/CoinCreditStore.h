#pragma once

#include "core/Currency.h"

#include <QObject>

namespace quaylo {

// The money held by the terminal's coin machine, as the remote client sees it.
class CoinCreditStore : public QObject
{
public:
    using QObject::QObject;

    virtual Currency Credit() const = 0;
    virtual void AddCredit(Currency delta) = 0;
    // The server took this much of the machine's money for a code.
    virtual void CreditAcceptedByServer(Currency amount) { AddCredit(-amount); }
};

} // namespace quaylo
