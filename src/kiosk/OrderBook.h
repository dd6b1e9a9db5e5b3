#pragma once

#include "core/Currency.h"
#include "protocol/ExchangeRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quaylo {

struct OrderLine
{
    qint32 ProdID = 0;
    QString ProdName;
    Currency UnitPrice;
    qint32 Quantity = 0;
    Currency PercentVAT;
    Currency Total;
};

// The order window's two tables: the server's products with their groups, and the lines the
// customer puts together from them.
class OrderBook
{
public:
    static constexpr int MinQuantity = 1;
    static constexpr int MaxQuantity = 200;
    static constexpr int NameLength = 100;

    void setProducts(const TProductList &products) { m_products = products; }
    const TProductList &products() const { return m_products; }
    // The group names in the order of their first appearance, each once.
    QStringList groups() const;
    // The products of one group; all of them for an empty group name.
    TProductList productsOf(const QString &group) const;

    // Adds the quantity (0 counts as 1, more than the maximum as the maximum) to the product's
    // line, or starts one.
    void add(const TProductRec &product, int quantity);
    void remove(std::size_t line);
    void clear();
    const std::vector<OrderLine> &lines() const { return m_lines; }
    Currency totalSum() const;
    qint64 quantitySum() const;

    // One record per line, as the server takes them.
    TOrderList orders() const;

private:
    TProductList m_products;
    std::vector<OrderLine> m_lines;
};

} // namespace quaylo
