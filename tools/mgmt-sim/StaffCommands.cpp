#include "StaffCommands.h"

#include "core/Windows1252.h"
#include "protocol/RecordJson.h"

#include <QFile>
#include <QJsonArray>
#include <QTime>

#include <algorithm>
#include <stdexcept>

namespace quaylo::sim {

namespace {

struct BadCommand : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void badField(const char *what, const QString &key, const QString &text)
{
    throw BadCommand(std::string("not ") + what + ": " + key.toStdString() + "=" + text.toStdString());
}

// A field read with `parse`; a missing field reads as the type's zero.
template <typename T, typename Parse>
T parsedField(const Fields &fields, const QString &key, const char *what, Parse parse)
{
    const QString text = fields.value(key);
    if (text.isEmpty())
        return T{};
    const std::optional<T> value = parse(text);
    if (!value)
        badField(what, key, text);
    return *value;
}

Currency amountField(const Fields &fields, const QString &key)
{
    return parsedField<Currency>(fields, key, "an amount",
                                 [](const QString &text) { return Currency::fromText(text, u'.'); });
}

qint32 intField(const Fields &fields, const QString &key)
{
    return parsedField<qint32>(fields, key, "a number", [](const QString &text) -> std::optional<qint32> {
        bool ok = false;
        const int value = text.toInt(&ok);
        return ok ? std::optional<qint32>(value) : std::nullopt;
    });
}

bool boolField(const Fields &fields, const QString &key, bool fallback = false)
{
    const QString text = fields.value(key);
    if (text.isEmpty())
        return fallback;
    return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

// A duration as seconds or "hh:mm:ss".
TDateTime durationField(const Fields &fields, const QString &key)
{
    return parsedField<TDateTime>(fields, key, "a duration", [](const QString &text) -> std::optional<TDateTime> {
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        if (ok)
            return seconds / datetime::SecondsPerDay;
        const QTime clock = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
        if (!clock.isValid())
            return std::nullopt;
        return clock.msecsSinceStartOfDay() / 1000 / datetime::SecondsPerDay;
    });
}

TDateTime dateField(const Fields &fields, const QString &key)
{
    const QString text = fields.value(key);
    if (text.isEmpty() || text == u"now")
        return datetime::fromQDateTime(QDateTime::currentDateTime());
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (!moment.isValid())
        badField("a date", key, text);
    return datetime::fromQDateTime(moment);
}

template <typename E>
E enumWord(const QString &word, const char *what)
{
    if (const auto value = enumFromName<E>(word))
        return *value;
    throw BadCommand(std::string("unknown ") + what + ": " + word.toStdString());
}

// "pause" stands for "btPause" and so on: the prefix may be left out.
template <typename E>
E enumWordWithPrefix(const QString &word, const QString &prefix, const char *what)
{
    if (const auto value = enumFromName<E>(word))
        return *value;
    return enumWord<E>(prefix + word, what);
}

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

Fields fieldsOf(const QStringList &words)
{
    Fields fields;
    for (const QString &word : words) {
        if (const qsizetype at = word.indexOf(u'='); at > 0)
            fields.insert(word.left(at), word.mid(at + 1));
    }
    return fields;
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
    const char *usage; // what follows the verb
    Handler run;
};

int session(Request &r)
{
    const auto kind = enumWordWithPrefix<TSessionType>(r.firstWord("session needs a kind"), QStringLiteral("st"), "session kind");
    return r.send(cmdLog, byte(kind));
}

int cost(Request &r)
{
    const Fields &f = r.fields;
    TSessionCostRec cost;
    cost.StartTime = dateField(f, QStringLiteral("start"));
    cost.StartCredit = amountField(f, QStringLiteral("start-credit"));
    cost.FreeOfCharge = boolField(f, QStringLiteral("free"));
    cost.Time = durationField(f, QStringLiteral("time"));
    cost.Cost = amountField(f, QStringLiteral("cost"));
    cost.RestCredit = amountField(f, QStringLiteral("rest"));
    cost.CreditLimited = boolField(f, QStringLiteral("limited"), true);
    cost.AvailableCredit = amountField(f, QStringLiteral("available"));
    return r.send(cmdSessionCost, cost.encode());
}

int info(Request &r)
{
    const Fields &f = r.fields;
    TSessionInfoRec info;
    info.AccountName = f.value(QStringLiteral("account"));
    info.StartTime = dateField(f, QStringLiteral("start"));
    info.Duration = durationField(f, QStringLiteral("duration"));
    info.FreeOfCharge = boolField(f, QStringLiteral("free"));
    info.RestTime = durationField(f, QStringLiteral("rest-time"));
    info.StartCredit = amountField(f, QStringLiteral("start-credit"));
    info.RestCredit = amountField(f, QStringLiteral("rest"));
    info.SalesTotal = amountField(f, QStringLiteral("sales"));
    info.SessionCost = amountField(f, QStringLiteral("session-cost"));
    info.PayTotal = amountField(f, QStringLiteral("pay"));
    return r.send(cmdSessionInfo, info.encode());
}

int message(Request &r)
{
    return r.send(cmdMessage, TMessageRec{QString(), r.words.join(u' ')}.encode());
}

int serverError(Request &r)
{
    return r.send(cmdError, byte(enumWordWithPrefix<TvnError>(r.firstWord("error needs a code"), QStringLiteral("err"), "error")));
}

int systemAction(Request &r)
{
    const auto action = enumWordWithPrefix<TSystemActionType>(r.firstWord("system needs an action"), QStringLiteral("sat"), "action");
    return r.send(cmdSystemEvent, byte(action));
}

int breakState(Request &r)
{
    return r.send(cmdBreak, byte(enumWordWithPrefix<TBreakType>(r.firstWord("break needs a state"), QStringLiteral("bt"), "break")));
}

int billableEnded(Request &r)
{
    return r.send(cmdLogOut, byte(r.words.value(0) == u"0" ? 0 : 1));
}

int products(Request &r)
{
    TProductList list;
    for (const Fields &item : itemsOf(r.words))
        list.append(TProductRec{intField(item, QStringLiteral("id")), item.value(QStringLiteral("name")),
                                item.value(QStringLiteral("group")), amountField(item, QStringLiteral("price")),
                                amountField(item, QStringLiteral("cost")), intField(item, QStringLiteral("stock")), 0,
                                amountField(item, QStringLiteral("vat")), true});
    r.server.setCatalogue(list); // the answer to the terminals' later requests too
    return r.send(cmdProducts, encodeList(list));
}

TSaleList salesOf(const QStringList &words)
{
    TSaleList list;
    for (const Fields &item : itemsOf(words)) {
        TSaleRec sale;
        sale.ReceiptDate = dateField(item, QStringLiteral("date"));
        sale.WareName = item.value(QStringLiteral("ware"));
        sale.WareType = enumWordWithPrefix<TWareType>(item.value(QStringLiteral("type"), QStringLiteral("wtProduct")),
                                                      QStringLiteral("wt"), "ware type");
        sale.PayType = enumWordWithPrefix<TPayType>(item.value(QStringLiteral("pay"), QStringLiteral("ptCash")),
                                                    QStringLiteral("pt"), "pay type");
        sale.WareID = intField(item, QStringLiteral("id"));
        sale.Quantity = intField(item, QStringLiteral("qty"));
        sale.PercentVAT = amountField(item, QStringLiteral("vat"));
        sale.Amount = amountField(item, QStringLiteral("amount"));
        sale.PayAmount = amountField(item, QStringLiteral("paid"));
        list.append(sale);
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
    const Fields &f = r.fields;
    TUserRec user;
    user.UserName = f.value(QStringLiteral("user"));
    user.FirstName = f.value(QStringLiteral("first"));
    user.LastName = f.value(QStringLiteral("last"));
    user.Adress = f.value(QStringLiteral("adress"));
    user.Zip = f.value(QStringLiteral("zip"));
    user.City = f.value(QStringLiteral("city"));
    user.Phone = f.value(QStringLiteral("phone"));
    user.Mail = f.value(QStringLiteral("mail"));
    if (f.contains(QStringLiteral("birthday")))
        user.Birthday = dateField(f, QStringLiteral("birthday"));
    r.server.setAccount(user); // the answer to the terminals' later requests too
    return r.send(cmdUserData, user.encode());
}

// A prepaid code a session may be topped up with, once.
int addCode(Request &r)
{
    r.server.addCode(r.firstWord("code needs a code"), amountField(r.fields, QStringLiteral("credit")));
    return -1;
}

int checkUser(Request &r)
{
    const TCheckUserData check{r.fields.value(QStringLiteral("user")), QString(), amountField(r.fields, QStringLiteral("credit"))};
    return r.send(cmdCheckUserData, check.encode());
}

int clients(Request &r)
{
    TClientList list;
    for (const Fields &item : itemsOf(r.words))
        list.append(TClientRec{item.value(QStringLiteral("name")), item.value(QStringLiteral("identity"))});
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
        list.append(TFlatPricingRec{item.value(QStringLiteral("id")), item.value(QStringLiteral("name")),
                                    amountField(item, QStringLiteral("price")), intField(item, QStringLiteral("seconds"))});
    return r.send(cmdFlatPricings, encodeList(list));
}

int logHistory(Request &r)
{
    // The terminal only splits this list; COUNT all-zero entries are enough to show it.
    const int count = r.words.isEmpty() ? 0 : intField({{QStringLiteral("count"), r.words[0]}}, QStringLiteral("count"));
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
    {"cost", "time= cost= rest= start-credit= available= limited= free=", cost},
    {"info", "account= duration= rest-time= start-credit= rest= sales= session-cost= pay= free=", info},
    {"message", "TEXT", message},
    {"error", "CODE", serverError},
    {"system", "shutdown|restart|logoff|closeclient|none", systemAction},
    {"break", "none|pause|service", breakState},
    {"billable-ended", "0|1", billableEnded},
    {"products", "id= name= group= price= vat= [| ...]", products},
    {"transactions", "ware= type= pay= qty= amount= [| ...]", transactions},
    {"print-transactions", "ware= type= pay= qty= amount= [| ...]", printTransactions},
    {"account", "user= first= last= adress= zip= city= phone= mail=", account},
    {"check-user", "user= credit=", checkUser},
    {"code", "CODE credit=", addCode},
    {"clients", "name= identity= [| ...]", clients},
    {"app-names", "NAME...", appNames},
    {"flat-pricings", "id= name= price= seconds= [| ...]", flatPricings},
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
    for (const Verb &verb : kVerbs)
        verbs.append(QString::fromLatin1(verb.name) + (*verb.usage ? u' ' + QString::fromLatin1(verb.usage) : QString()));
    // sleep and quit belong to the command queue in front of this table.
    verbs << QStringLiteral("sleep MS") << QStringLiteral("quit");
    return QStringLiteral("[@TERMINAL] COMMAND ARGS, TERMINAL = id, name or GUID (default: every connected terminal)\n")
           + verbs.join(QStringLiteral(" | "));
}

} // namespace quaylo::sim
