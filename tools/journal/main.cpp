// quaylo-journal: prints the coin machine's money journal and its totals, so a site can
// reconcile the cash box.

#include "ToolSupport.h"
#include "core/CoreLog.h"

#include "payment/MoneyJournal.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace quaylo;

namespace {

const char *kindName(MoneyJournal::Kind kind)
{
    switch (kind) {
    case MoneyJournal::Kind::Accepted: return "accepted";
    case MoneyJournal::Kind::TakenByServer: return "taken by server";
    case MoneyJournal::Kind::CodeReceived: return "code received";
    case MoneyJournal::Kind::Adjusted: return "adjusted";
    case MoneyJournal::Kind::DeviceCounter: return "device counter";
    case MoneyJournal::Kind::EventsLost: return "events lost";
    case MoneyJournal::Kind::Discrepancy: return "discrepancy";
    }
    return "?";
}

// The totals line: the cash box apart from the virtual device, then what staff must look into.
QString totalsLine(const MoneyJournal::Totals &totals)
{
    QString line = QStringLiteral("cash box %1 (coins %2, notes %3), virtual device %4, taken by the server %5, credit held %6; "
                                  "%7 code%8 worth %9")
                       .arg(totals.cashBox().toString(), totals.coins.toString(), totals.notes.toString(),
                            totals.virtualDevice.toString(), totals.takenByServer.toString(), totals.credit.toString())
                       .arg(totals.codes)
                       .arg(totals.codes == 1 ? QString() : QStringLiteral("s"), totals.codeValue.toString());
    if (totals.discrepancy != Currency())
        line += QStringLiteral("; the server claimed %1 more than the credit held").arg(totals.discrepancy.toString());
    if (totals.eventsLost > 0)
        line += QStringLiteral("; %1 acceptor event%2 lost (the cash box may hold more)")
                    .arg(totals.eventsLost)
                    .arg(totals.eventsLost == 1 ? QString() : QStringLiteral("s"));
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    useLogFormat();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-journal"));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool asJson = args.removeAll(QStringLiteral("--json")) > 0;
    if (!args.isEmpty() && (args[0] == u"--help" || args.size() > 1)) {
        std::fputs("usage: quaylo-journal [--json] [JOURNAL]\n"
                   "Prints every change of the coin machine's credit and the totals: the money the acceptors took\n"
                   "(the cash box) apart from the on-screen virtual device, the money the server took for codes,\n"
                   "the credit now held, and what staff must look into (the server taking more than the credit,\n"
                   "acceptor events lost). --json prints only the totals, as one JSON object. JOURNAL defaults to\n"
                   "QUAYLO_JOURNAL, else journal/journal.db beside the settings store.\n"
                   "Exit 2: no journal there.\n",
                   args[0] == u"--help" ? stdout : stderr);
        return args[0] == u"--help" ? 0 : tools::ExitUsage;
    }
    const QString path = args.isEmpty() ? MoneyJournal::defaultPath() : args[0];
    if (!QFileInfo::exists(path))
        tools::usageError(QStringLiteral("no journal at %1").arg(path));
    try {
        const MoneyJournal journal(path);
        if (asJson) {
            const MoneyJournal::Totals totals = journal.totals();
            tools::writeJsonLine({{QStringLiteral("cashBox"), totals.cashBox().toString()},
                                  {QStringLiteral("coins"), totals.coins.toString()},
                                  {QStringLiteral("notes"), totals.notes.toString()},
                                  {QStringLiteral("virtualDevice"), totals.virtualDevice.toString()},
                                  {QStringLiteral("takenByServer"), totals.takenByServer.toString()},
                                  {QStringLiteral("discrepancy"), totals.discrepancy.toString()},
                                  {QStringLiteral("eventsLost"), totals.eventsLost},
                                  {QStringLiteral("credit"), totals.credit.toString()},
                                  {QStringLiteral("codes"), totals.codes},
                                  {QStringLiteral("codeValue"), totals.codeValue.toString()}});
            return 0;
        }
        for (const MoneyJournal::Entry &entry : journal.entries()) {
            std::printf("%6lld  %s  %-15s %12s  credit %12s  %s%s%s%s%s\n", static_cast<long long>(entry.id),
                        qPrintable(entry.time.toLocalTime().toString(Qt::ISODate)), kindName(entry.kind),
                        qPrintable(entry.amount.toString()), qPrintable(entry.creditAfter.toString()),
                        qPrintable(entry.source),
                        entry.channel ? qPrintable(QStringLiteral(" channel %1").arg(entry.channel)) : "",
                        entry.code.isEmpty() ? "" : qPrintable(QStringLiteral(" code %1").arg(entry.code)),
                        entry.eventCounter < 0 ? "" : qPrintable(QStringLiteral(" event %1").arg(entry.eventCounter)),
                        entry.events == 0 ? "" : qPrintable(QStringLiteral(" %1 lost").arg(entry.events)));
        }
        std::printf("%s\n", qPrintable(totalsLine(journal.totals())));
    } catch (const std::exception &error) {
        tools::usageError(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
