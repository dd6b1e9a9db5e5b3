// quaylo-journal: prints the coin machine's money journal and its totals, so a site can
// reconcile the cash box.

#include "ToolSupport.h"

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
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quaylo-journal"));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool asJson = args.removeAll(QStringLiteral("--json")) > 0;
    if (!args.isEmpty() && (args[0] == u"--help" || args.size() > 1)) {
        std::fputs("usage: quaylo-journal [--json] [JOURNAL]\n"
                   "Prints every change of the coin machine's credit and the totals: money accepted, money the\n"
                   "server took for codes, and the credit now held. --json prints only the totals, as one JSON\n"
                   "object. JOURNAL defaults to QUAYLO_JOURNAL, else journal.db beside the settings store.\n"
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
            tools::writeJsonLine({{QStringLiteral("accepted"), totals.accepted.toString()},
                                  {QStringLiteral("takenByServer"), totals.takenByServer.toString()},
                                  {QStringLiteral("credit"), totals.credit.toString()},
                                  {QStringLiteral("codes"), totals.codes},
                                  {QStringLiteral("codeValue"), totals.codeValue.toString()}});
            return 0;
        }
        for (const MoneyJournal::Entry &entry : journal.entries()) {
            std::printf("%6lld  %s  %-15s %12s  credit %12s  %s%s%s%s\n", static_cast<long long>(entry.id),
                        qPrintable(entry.time.toLocalTime().toString(Qt::ISODate)), kindName(entry.kind),
                        qPrintable(entry.amount.toString()), qPrintable(entry.creditAfter.toString()),
                        qPrintable(entry.source),
                        entry.channel ? qPrintable(QStringLiteral(" channel %1").arg(entry.channel)) : "",
                        entry.code.isEmpty() ? "" : qPrintable(QStringLiteral(" code %1").arg(entry.code)),
                        entry.eventCounter < 0 ? "" : qPrintable(QStringLiteral(" event %1").arg(entry.eventCounter)));
        }
        const MoneyJournal::Totals totals = journal.totals();
        std::printf("accepted %s, taken by the server %s, credit held %s; %d code%s worth %s\n",
                    qPrintable(totals.accepted.toString()), qPrintable(totals.takenByServer.toString()),
                    qPrintable(totals.credit.toString()), totals.codes, totals.codes == 1 ? "" : "s", qPrintable(totals.codeValue.toString()));
    } catch (const std::exception &error) {
        tools::usageError(QString::fromLocal8Bit(error.what()));
    }
    return 0;
}
