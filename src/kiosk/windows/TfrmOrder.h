#pragma once

#include "core/Events.h"
#include "kiosk/OrderBook.h"
#include "kiosk/windows/CustomerWindow.h"

#include <memory>

namespace Ui {
class TfrmOrder;
}

namespace quaylo {

// Orders products from the staff: the server's products by group, the customer's order lines
// and their total.
class TfrmOrder : public CustomerWindow
{
public:
    TfrmOrder(TdmModule &module, LanguageTexts &texts, QWidget *parent = nullptr);
    ~TfrmOrder() override;

    // The server's product list (the data module forwards it).
    void ProductList(const TProductList &products);
    const OrderBook &book() const { return m_book; }
    Ui::TfrmOrder &ui() { return *m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void relabel() override;
    void serverStateChanged() override;
    void busMessage(TMessage &message) override;

private:
    void showGroup();
    void showLines();
    void updateButtons();
    void add();
    void removeLine();
    void order();
    QString amount(Currency value) const;

    std::unique_ptr<Ui::TfrmOrder> m_ui;
    OrderBook m_book;
    TProductList m_shown; // the products of the chosen group, as the table lists them
    bool m_ordered = false; // sent once; the button stays off until the window closes
    Subscription m_productList;
};

} // namespace quaylo
