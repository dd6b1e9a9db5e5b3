#include "StaffCommands.h"

#include "FieldsReader.h"

#include "core/Windows1252.h"
#include "protocol/RecordJson.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>

namespace quaylo::sim {

namespace {

// Items of a list command are separated by a lone "|".
std::vector<Fields> itemsOf(const QStringList &words)
{
    std::vector<Fields> items(1);
    for (const QString &word : words) {
        if (word == u"|")
            items.emplace_back();
        else if (const qsizetype at = word.indexOf(u'='); at > 0)
            items.back().insert(word.left(at), word.mid(at + 1));
    }
    if (items.size() == 1 && items[0].isEmpty())
        items.clear();
    return items;
}

TDateTime now()
{
    return datetime::fromQDateTime(QDateTime::currentDateTime());
}

QByteArray byte(int value)
{
    return QByteArray(1, static_cast<char>(value));
}

} // namespace

QStringList tokenize(const QString &line)
{
    QStringList words;
    QString current;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord)
                words.append(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(current);
    return words;
}

namespace {

// One staff command line, taken apart: the words after the verb, their key=value fields, the
// terminals it goes to, and the answer being built.
struct Request
{
    ManagementServer &server;
    QStringList words;
    Fields fields;
    std::vector<ManagementServer::Terminal *> to;
    QJsonObject &answer;

    int send(TSessionCommand command, const QByteArray &payload = {}) { return server.send(to, command, payload); }
    const QString &firstWord(const char *needed) const
    {
        if (words.isEmpty())
            throw BadCommand(needed);
        return words.front();
    }
};

// A verb's handler returns how many terminals it reached.
using Handler = int (*)(Request &);

struct Verb
{
    const char *name;
    const char *usage; // what follows the verb, after the keys of its record
    Handler run;
    QString (*keys)() = nullptr;
};

int session(Request &r)
{
    const auto kind = enumWord<TSessionType>(r.firstWord("session needs a kind"), "session kind");
    return r.send(cmdLog, byte(kind));
}

int cost(Request &r)
{
    TSessionCostRec cost = TSessionCostRec::noSession();
    cost.StartTime = now();
    return r.send(cmdSessionCost, encodeRecord(recordFrom(r.fields, cost)));
}

int info(Request &r)
{
    TSessionInfoRec info;
    info.StartTime = now();
    return r.send(cmdSessionInfo, encodeRecord(recordFrom(r.fields, info)));
}

int message(Request &r)
{
    return r.send(cmdMessage, encodeRecord(TMessageRec{QString(), r.words.join(u' ')}));
}

int serverError(Request &r)
{
    return r.send(cmdError, byte(enumWord<TvnError>(r.firstWord("error needs a code"), "error")));
}

int systemAction(Request &r)
{
    const auto action = enumWord<TSystemActionType>(r.firstWord("system needs an action"), "action");
    return r.send(cmdSystemEvent, byte(action));
}

int breakState(Request &r)
{
    return r.send(cmdBreak, byte(enumWord<TBreakType>(r.firstWord("break needs a state"), "break")));
}

int billableEnded(Request &r)
{
    return r.send(cmdLogOut, byte(r.words.value(0) == u"0" ? 0 : 1));
}

int products(Request &r)
{
    TProductList list;
    for (const Fields &item : itemsOf(r.words)) {
        TProductRec product;
        product.Show = true;
        list.append(recordFrom(item, product));
    }
    r.server.setCatalogue(list); // the answer to the terminals' later requests too
    return r.send(cmdProducts, encodeList(list));
}

TSaleList salesOf(const QStringList &words)
{
    TSaleList list;
    for (const Fields &item : itemsOf(words)) {
        TSaleRec sale;
        sale.ReceiptDate = now();
        list.append(recordFrom(item, sale));
    }
    return list;
}

int transactions(Request &r)
{
    return r.send(cmdTransHistory, encodeList(salesOf(r.words)));
}

int printTransactions(Request &r)
{
    return r.send(cmdPrintTransactions, encodeList(salesOf(r.words)));
}

int account(Request &r)
{
    const auto user = recordFrom<TUserRec>(r.fields);
    r.server.setAccount(user); // the answer to the terminals' later requests too
    return r.send(cmdUserData, encodeRecord(user));
}

// A prepaid code a session may be topped up with, once.
int addCode(Request &r)
{
    r.server.addCode(r.firstWord("code needs a code"), recordFrom<TQuayloCode>(r.fields).Credit);
    return -1;
}

int checkUser(Request &r)
{
    return r.send(cmdCheckUserData, encodeRecord(recordFrom<TCheckUserData>(r.fields)));
}

int clients(Request &r)
{
    TClientList list;
    for (const Fields &item : itemsOf(r.words))
        list.append(recordFrom<TClientRec>(item));
    return r.send(cmdClients, encodeList(list));
}

int appNames(Request &r)
{
    TAppNameList list;
    for (const QString &word : r.words)
        list.append(TAppName{word});
    return r.send(cmdAppNames, encodeList(list));
}

int flatPricings(Request &r)
{
    TFlatPricingList list;
    for (const Fields &item : itemsOf(r.words))
        list.append(recordFrom<TFlatPricingRec>(item));
    return r.send(cmdFlatPricings, encodeList(list));
}

int logHistory(Request &r)
{
    // The terminal only splits this list; COUNT all-zero entries are enough to show it.
    bool ok = true;
    const int count = r.words.isEmpty() ? 0 : r.words[0].toInt(&ok);
    if (!ok)
        throw BadCommand("log-history wants a COUNT, not " + r.words[0].toStdString());
    return r.send(cmdLogHistory, QByteArray(std::clamp(count, 0, 1000) * TLogHistoryRec::Size, '\0'));
}

int userSaved(Request &r)
{
    return r.send(cmdEditedUserData);
}

int accountCreated(Request &r)
{
    return r.send(cmdCreateUserAccount);
}

int registration(Request &r)
{
    return r.send(cmdRegistration);
}

int ping(Request &r)
{
    return r.send(cmdPing);
}

int profile(Request &r)
{
    if (!r.words.isEmpty()) {
        QFile file(r.words[0]);
        if (!file.open(QIODevice::ReadOnly))
            throw BadCommand("cannot read " + r.words[0].toStdString());
        r.server.setProfileText(fromWindows1252(file.read(16 * 1024 * 1024)));
    }
    for (ManagementServer::Terminal *terminal : r.to)
        r.server.sendProfile(*terminal);
    return static_cast<int>(r.to.size());
}

int drop(Request &r)
{
    for (ManagementServer::Terminal *terminal : r.to)
        r.server.drop(*terminal);
    return static_cast<int>(r.to.size());
}

int list(Request &r)
{
    QJsonArray terminals;
    for (const ManagementServer::Terminal *terminal : r.to)
        terminals.append(r.server.describe(*terminal));
    r.answer.insert(QStringLiteral("terminals"), terminals);
    return -1;
}

// "announce [ADDRESS[:PORT]]": to everyone on the local network by default.
int announce(Request &r)
{
    const QString target = r.words.value(0, QStringLiteral("255.255.255.255"));
    const qsizetype colon = target.lastIndexOf(u':');
    const QHostAddress address(colon > 0 ? target.left(colon) : target);
    bool portOk = colon <= 0;
    const uint port = colon > 0 ? target.mid(colon + 1).toUInt(&portOk) : 7469;
    if (address.isNull() || !portOk || port == 0 || port > 65535)
        throw BadCommand("announce wants ADDRESS[:PORT], not " + target.toStdString());
    if (!r.server.announce(address, static_cast<quint16>(port)))
        throw BadCommand("cannot send the announcement to " + target.toStdString());
    return 1;
}

int help(Request &r)
{
    r.answer.insert(QStringLiteral("help"), StaffCommands::help());
    return -1;
}

// Every staff command; help() is made from this table.
const Verb kVerbs[] = {
    {"session", "KIND", session},
    {"cost", "", cost, fieldKeys<TSessionCostRec>},
    {"info", "", info, fieldKeys<TSessionInfoRec>},
    {"message", "TEXT", message},
    {"error", "CODE", serverError},
    {"system", "shutdown|restart|logoff|closeclient|none", systemAction},
    {"break", "none|pause|service", breakState},
    {"billable-ended", "0|1", billableEnded},
    {"products", "[| ...]", products, fieldKeys<TProductRec>},
    {"transactions", "[| ...]", transactions, fieldKeys<TSaleRec>},
    {"print-transactions", "[| ...]", printTransactions, fieldKeys<TSaleRec>},
    {"account", "", account, fieldKeys<TUserRec>},
    {"check-user", "", checkUser, fieldKeys<TCheckUserData>},
    {"code", "CODE credit=", addCode},
    {"clients", "[| ...]", clients, fieldKeys<TClientRec>},
    {"app-names", "NAME...", appNames},
    {"flat-pricings", "[| ...]", flatPricings, fieldKeys<TFlatPricingRec>},
    {"log-history", "COUNT", logHistory},
    {"user-saved", "", userSaved},
    {"account-created", "", accountCreated},
    {"register", "", registration},
    {"ping", "", ping},
    {"profile", "[FILE]", profile},
    {"drop", "", drop},
    {"list", "", list},
    {"announce", "[ADDRESS[:PORT]]", announce},
    {"help", "", help},
};

} // namespace

QJsonObject StaffCommands::execute(const QString &line)
{
    QStringList words = tokenize(line);
    QJsonObject answer{{QStringLiteral("staff"), line.trimmed()}};
    if (words.isEmpty() || words.front().startsWith(u'#'))
        return {};
    QString target;
    if (words.front().startsWith(u'@'))
        target = words.takeFirst().mid(1);
    if (words.isEmpty()) {
        answer.insert(QStringLiteral("error"), QStringLiteral("no command"));
        return answer;
    }
    const QString verb = words.takeFirst().toLower();
    const auto found = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&verb](const Verb &candidate) { return verb == QLatin1String(candidate.name); });
    if (found == std::end(kVerbs)) {
        answer.insert(QStringLiteral("error"), QStringLiteral("unknown command: ") + verb);
        return answer;
    }
    Request request{m_server, words, fieldsOf(words), m_server.terminals(target), answer};
    try {
        const int sent = found->run(request);
        if (sent >= 0)
            answer.insert(QStringLiteral("sent"), sent);
    } catch (const BadCommand &error) {
        answer.insert(QStringLiteral("error"), QString::fromStdString(error.what()));
    }
    return answer;
}

QString StaffCommands::help()
{
    QStringList verbs;
    for (const Verb &verb : kVerbs) {
        QStringList words{QString::fromLatin1(verb.name)};
        if (verb.keys)
            words.append(verb.keys());
        if (*verb.usage)
            words.append(QString::fromLatin1(verb.usage));
        verbs.append(words.join(u' '));
    }
    // sleep and quit belong to the command queue in front of this table.
    verbs << QStringLiteral("sleep MS") << QStringLiteral("quit");
    return QStringLiteral("[@TERMINAL] COMMAND ARGS, TERMINAL = id, name or GUID (default: every connected terminal)\n")
           + verbs.join(QStringLiteral(" | "));
}

} // namespace quaylo::sim
