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
    const Fields fields = fieldsOf(words);
    const std::vector<ManagementServer::Terminal *> to = m_server.terminals(target);
    int sent = 0;
    try {
        if (verb == u"session") {
            if (words.isEmpty())
                throw BadCommand("session needs a kind");
            sent = m_server.send(to, cmdLog, byte(enumWordWithPrefix<TSessionType>(words[0], QStringLiteral("st"), "session kind")));
        } else if (verb == u"cost") {
            TSessionCostRec cost;
            cost.StartTime = dateField(fields, QStringLiteral("start"));
            cost.StartCredit = amountField(fields, QStringLiteral("start-credit"));
            cost.FreeOfCharge = boolField(fields, QStringLiteral("free"));
            cost.Time = durationField(fields, QStringLiteral("time"));
            cost.Cost = amountField(fields, QStringLiteral("cost"));
            cost.RestCredit = amountField(fields, QStringLiteral("rest"));
            cost.CreditLimited = boolField(fields, QStringLiteral("limited"), true);
            cost.AvailableCredit = amountField(fields, QStringLiteral("available"));
            sent = m_server.send(to, cmdSessionCost, cost.encode());
        } else if (verb == u"info") {
            TSessionInfoRec info;
            info.AccountName = fields.value(QStringLiteral("account"));
            info.StartTime = dateField(fields, QStringLiteral("start"));
            info.Duration = durationField(fields, QStringLiteral("duration"));
            info.FreeOfCharge = boolField(fields, QStringLiteral("free"));
            info.RestTime = durationField(fields, QStringLiteral("rest-time"));
            info.StartCredit = amountField(fields, QStringLiteral("start-credit"));
            info.RestCredit = amountField(fields, QStringLiteral("rest"));
            info.SalesTotal = amountField(fields, QStringLiteral("sales"));
            info.SessionCost = amountField(fields, QStringLiteral("session-cost"));
            info.PayTotal = amountField(fields, QStringLiteral("pay"));
            sent = m_server.send(to, cmdSessionInfo, info.encode());
        } else if (verb == u"message") {
            sent = m_server.send(to, cmdMessage, TMessageRec{QString(), words.join(u' ')}.encode());
        } else if (verb == u"error") {
            if (words.isEmpty())
                throw BadCommand("error needs a code");
            sent = m_server.send(to, cmdError, byte(enumWordWithPrefix<TvnError>(words[0], QStringLiteral("err"), "error")));
        } else if (verb == u"system") {
            if (words.isEmpty())
                throw BadCommand("system needs an action");
            sent = m_server.send(to, cmdSystemEvent,
                                 byte(enumWordWithPrefix<TSystemActionType>(words[0], QStringLiteral("sat"), "action")));
        } else if (verb == u"break") {
            if (words.isEmpty())
                throw BadCommand("break needs a state");
            sent = m_server.send(to, cmdBreak, byte(enumWordWithPrefix<TBreakType>(words[0], QStringLiteral("bt"), "break")));
        } else if (verb == u"billable-ended") {
            sent = m_server.send(to, cmdLogOut, byte(words.value(0) == u"0" ? 0 : 1));
        } else if (verb == u"products") {
            TProductList list;
            for (const Fields &item : itemsOf(words))
                list.append(TProductRec{intField(item, QStringLiteral("id")), item.value(QStringLiteral("name")),
                                        item.value(QStringLiteral("group")), amountField(item, QStringLiteral("price")),
                                        amountField(item, QStringLiteral("cost")), intField(item, QStringLiteral("stock")),
                                        0, amountField(item, QStringLiteral("vat")), true});
            sent = m_server.send(to, cmdProducts, encodeList(list));
        } else if (verb == u"transactions" || verb == u"print-transactions") {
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
            sent = m_server.send(to, verb == u"transactions" ? cmdTransHistory : cmdPrintTransactions, encodeList(list));
        } else if (verb == u"account") {
            TUserRec user;
            user.UserName = fields.value(QStringLiteral("user"));
            user.FirstName = fields.value(QStringLiteral("first"));
            user.LastName = fields.value(QStringLiteral("last"));
            user.Adress = fields.value(QStringLiteral("adress"));
            user.Zip = fields.value(QStringLiteral("zip"));
            user.City = fields.value(QStringLiteral("city"));
            user.Phone = fields.value(QStringLiteral("phone"));
            user.Mail = fields.value(QStringLiteral("mail"));
            if (fields.contains(QStringLiteral("birthday")))
                user.Birthday = dateField(fields, QStringLiteral("birthday"));
            sent = m_server.send(to, cmdUserData, user.encode());
        } else if (verb == u"clients") {
            TClientList list;
            for (const Fields &item : itemsOf(words))
                list.append(TClientRec{item.value(QStringLiteral("name")), item.value(QStringLiteral("identity"))});
            sent = m_server.send(to, cmdClients, encodeList(list));
        } else if (verb == u"app-names") {
            TAppNameList list;
            for (const QString &word : words)
                list.append(TAppName{word});
            sent = m_server.send(to, cmdAppNames, encodeList(list));
        } else if (verb == u"flat-pricings") {
            TFlatPricingList list;
            for (const Fields &item : itemsOf(words))
                list.append(TFlatPricingRec{item.value(QStringLiteral("id")), item.value(QStringLiteral("name")),
                                            amountField(item, QStringLiteral("price")),
                                            intField(item, QStringLiteral("seconds"))});
            sent = m_server.send(to, cmdFlatPricings, encodeList(list));
        } else if (verb == u"log-history") {
            // The terminal only splits this list; COUNT all-zero entries are enough to show it.
            const int count = words.isEmpty() ? 0 : intField({{QStringLiteral("count"), words[0]}}, QStringLiteral("count"));
            sent = m_server.send(to, cmdLogHistory, QByteArray(std::clamp(count, 0, 1000) * TLogHistoryRec::Size, '\0'));
        } else if (verb == u"check-user") {
            const TCheckUserData check{fields.value(QStringLiteral("user")), QString(),
                                       amountField(fields, QStringLiteral("credit"))};
            sent = m_server.send(to, cmdCheckUserData, check.encode());
        } else if (verb == u"user-saved") {
            sent = m_server.send(to, cmdEditedUserData);
        } else if (verb == u"account-created") {
            sent = m_server.send(to, cmdCreateUserAccount);
        } else if (verb == u"register") {
            sent = m_server.send(to, cmdRegistration);
        } else if (verb == u"ping") {
            sent = m_server.send(to, cmdPing);
        } else if (verb == u"profile") {
            if (!words.isEmpty()) {
                QFile file(words[0]);
                if (!file.open(QIODevice::ReadOnly))
                    throw BadCommand("cannot read " + words[0].toStdString());
                m_server.setProfileText(fromWindows1252(file.read(16 * 1024 * 1024)));
            }
            for (ManagementServer::Terminal *terminal : to) {
                m_server.sendProfile(*terminal);
                ++sent;
            }
        } else if (verb == u"drop") {
            for (ManagementServer::Terminal *terminal : to) {
                m_server.drop(*terminal);
                ++sent;
            }
        } else if (verb == u"list") {
            QJsonArray list;
            for (const ManagementServer::Terminal *terminal : to)
                list.append(m_server.describe(*terminal));
            answer.insert(QStringLiteral("terminals"), list);
            return answer;
        } else if (verb == u"help") {
            answer.insert(QStringLiteral("help"), help());
            return answer;
        } else {
            throw BadCommand("unknown command: " + verb.toStdString());
        }
    } catch (const BadCommand &error) {
        answer.insert(QStringLiteral("error"), QString::fromStdString(error.what()));
        return answer;
    }
    answer.insert(QStringLiteral("sent"), sent);
    return answer;
}

QString StaffCommands::help()
{
    return QStringLiteral(
        "[@TERMINAL] COMMAND ARGS, TERMINAL = id, name or GUID (default: every connected terminal)\n"
        "session KIND | cost time= cost= rest= start-credit= available= limited= free= |"
        " info account= duration= rest-time= start-credit= rest= sales= session-cost= pay= free= |"
        " message TEXT | error CODE | system shutdown|restart|logoff|closeclient|none |"
        " break none|pause|service | billable-ended 0|1 |"
        " products id= name= group= price= vat= [| ...] |"
        " transactions ware= type= pay= qty= amount= [| ...] | print-transactions ... |"
        " account user= first= last= adress= zip= city= phone= mail= | check-user user= credit= |"
        " clients name= identity= [| ...] | app-names NAME... | flat-pricings id= name= price= seconds= [| ...] |"
        " log-history COUNT |"
        " user-saved | account-created | register | ping | profile [FILE] | drop | list | help |"
        " sleep MS | quit");
}

} // namespace quaylo::sim
