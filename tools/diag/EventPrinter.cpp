#include "EventPrinter.h"

#include "profile/TMervaneDocument.h"
#include "protocol/RecordJson.h"

namespace quaylo::diag {

namespace {
const QString kEvent = QStringLiteral("event");

template <typename Record>
QJsonObject recordFields(const Record &record)
{
    return json::toJson(record);
}

template <typename Record>
QJsonObject listFields(const QList<Record> &list)
{
    return {{QStringLiteral("count"), list.size()}, {QStringLiteral("items"), json::toJson(list)}};
}
} // namespace

EventPrinter::EventPrinter(TRemoteClient &client, Output output) : m_output(std::move(output))
{
    m_busMonitor.OnMessage = [this](TMessage &message) {
        m_output({{kEvent, QStringLiteral("bus")}, {QStringLiteral("code"), static_cast<qint64>(message.Msg)}});
    };
    client.OnConnect = [this](TRemoteClient &) { print("OnConnect"); };
    client.OnDisconnect = [this](TRemoteClient &) { print("OnDisconnect"); };
    client.OnRegister = [this](TRemoteClient &, bool registered) {
        print("OnRegister", {{QStringLiteral("registered"), registered}});
    };
    client.OnXMLProfile = [this](TRemoteClient &sender, const QString &text) {
        QJsonObject fields{{QStringLiteral("length"), text.size()},
                           {QStringLiteral("applied"), sender.ProfileReceived()},
                           {QStringLiteral("text"), text}};
        if (const auto *document = dynamic_cast<const TMervaneDocument *>(sender.MervaneDocument())) {
            fields.insert(QStringLiteral("clientName"), document->Mervane().ClientName);
            if (document->LoadFailed())
                fields.insert(QStringLiteral("loadError"), document->LoadError());
        }
        print("OnXMLProfile", fields);
    };
    client.OnStartNewSession = [this](TRemoteClient &, TSessionType type) {
        print("OnStartNewSession", {{QStringLiteral("sessionType"), enumName(type)}});
    };
    client.OnEndSession = [this](TRemoteClient &) { print("OnEndSession"); };
    client.OnEndBillableSession = [this](TRemoteClient &) { print("OnEndBillableSession"); };
    client.OnContinueBillableSession = [this](TRemoteClient &) { print("OnContinueBillableSession"); };
    client.OnBreakChange = [this](TRemoteClient &, TBreakType type) {
        print("OnBreakChange", {{QStringLiteral("break"), enumName(type)}});
    };
    client.OnSessionCost = [this](TRemoteClient &sender, const TSessionCostRec &rec) {
        QJsonObject fields = recordFields(rec);
        fields.insert(QStringLiteral("costText"), sender.CostText());
        print("OnSessionCost", fields);
    };
    client.OnSessionInfo = [this](TRemoteClient &, const TSessionInfoRec &rec) { print("OnSessionInfo", recordFields(rec)); };
    client.OnError = [this](TRemoteClient &, TvnError error) {
        print("OnError", {{QStringLiteral("error"), enumName(error)}});
    };
    client.OnNewMessage = [this](TRemoteClient &, const TMessageRec &rec) { print("OnNewMessage", recordFields(rec)); };
    client.OnUserData = [this](TRemoteClient &, const TUserRec &rec) { print("OnUserData", recordFields(rec)); };
    client.OnUserDataEdited = [this](TRemoteClient &) { print("OnUserDataEdited"); };
    client.OnUserAccountCreated = [this](TRemoteClient &) { print("OnUserAccountCreated"); };
    client.OnTransList = [this](TRemoteClient &, const TSaleList &list) { print("OnTransList", listFields(list)); };
    client.OnPrintTransList = [this](TRemoteClient &, const TSaleList &list) { print("OnPrintTransList", listFields(list)); };
    client.OnProductList = [this](TRemoteClient &, const TProductList &list) { print("OnProductList", listFields(list)); };
    client.OnLogHistoryList = [this](TRemoteClient &, const TLogHistoryList &list) {
        print("OnLogHistoryList", listFields(list));
    };
    client.OnClientList = [this](TRemoteClient &, const TClientList &list) { print("OnClientList", listFields(list)); };
    client.OnAppNameList = [this](TRemoteClient &, const TAppNameList &list) { print("OnAppNameList", listFields(list)); };
    client.OnFlatPricingList = [this](TRemoteClient &, const TFlatPricingList &list) {
        print("OnFlatPricingList", listFields(list));
    };
    client.OnCreditAccept = [this](TRemoteClient &sender, const TAcceptCreditRec &rec) {
        QJsonObject fields = recordFields(rec);
        fields.insert(QStringLiteral("coinCredit"), sender.CoinCredit().toString());
        print("OnCreditAccept", fields);
    };
    client.OnReceiptUserCreditData = [this](TRemoteClient &, const TCheckUserData &rec) {
        print("OnReceiptUserCreditData", recordFields(rec));
    };
    client.OnNewPrepaidCodeCreated = [this](TRemoteClient &, const TQuayloCode &rec) {
        print("OnNewPrepaidCodeCreated", recordFields(rec));
    };
    client.OnSessionCommand = [this](TRemoteClient &, TSessionCommand command) {
        print("OnSessionCommand", {{QStringLiteral("command"), enumName(command)}});
    };
}

void EventPrinter::print(const char *event, QJsonObject fields)
{
    fields.insert(kEvent, QString::fromLatin1(event));
    m_output(fields);
}

} // namespace quaylo::diag
