#pragma once

#include "core/Events.h"
#include "core/MessageBus.h"
#include "protocol/ExchangeRecords.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class TfrmSessionInfo;
}

namespace quaylo {

class LanguageTexts;
class TdmModule;

// The session's status: its kind, times and credit, and the sales of the session, as the server
// reports them when the window opens.
class TfrmSessionInfo : public QDialog
{
public:
    TfrmSessionInfo(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmSessionInfo() override;

    void SessionInfo(const TSessionInfoRec &info);
    void TransList(const TSaleList &sales);
    // The grid's description of a sale.
    QString describe(const TSaleRec &sale);
    Ui::TfrmSessionInfo &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString sessionKindText(const QString &accountName);
    QString mask() const;
    void relabel();

    std::unique_ptr<Ui::TfrmSessionInfo> m_ui;
    TdmModule &m_module;
    LanguageTexts &m_texts;
    TSaleList m_sales;
    TvnMessageMonitor m_bus;
    std::vector<Subscription> m_serverAnswers;
};

} // namespace quaylo
