// Records coins into the journal given as its argument until it is killed: the writer that the
// journal's crash test kills at random moments.

#include "payment/MoneyJournal.h"

#include <QString>

#include <cstdio>

using namespace quaylo;

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    MoneyJournal journal(QString::fromLocal8Bit(argv[1]));
    const Currency coin = Currency::fromRaw(10000);
    Currency credit = journal.lastCredit().value_or(Currency());
    std::puts("writing"); // the kill's moment counts from here
    std::fflush(stdout);
    for (;;) {
        credit += coin;
        journal.record({0, {}, MoneyJournal::Kind::Accepted, coin, credit, QStringLiteral("coin"), 1});
    }
}
