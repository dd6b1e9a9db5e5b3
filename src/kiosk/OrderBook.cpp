#include "kiosk/OrderBook.h"

#include <algorithm>

namespace quaylo {

QStringList OrderBook::groups() const
{
    QStringList names;
    for (const TProductRec &product : m_products) {
        if (!names.contains(product.GrpName))
            names.append(product.GrpName);
    }
    return names;
}

TProductList OrderBook::productsOf(const QString &group) const
{
    if (group.isEmpty())
        return m_products;
    TProductList shown;
    std::copy_if(m_products.begin(), m_products.end(), std::back_inserter(shown),
                 [&group](const TProductRec &product) { return product.GrpName == group; });
    return shown;
}

void OrderBook::add(const TProductRec &product, int quantity)
{
    quantity = std::clamp(quantity, MinQuantity, MaxQuantity);
    auto line = std::find_if(m_lines.begin(), m_lines.end(), [&](const OrderLine &l) { return l.ProdID == product.ProdID; });
    if (line == m_lines.end()) {
        m_lines.push_back({product.ProdID, product.ProdName, product.Price, 0, product.PercentVAT, Currency()});
        line = std::prev(m_lines.end());
    }
    line->Quantity += quantity;
    line->Total = Currency::fromRaw(line->UnitPrice.raw() * line->Quantity);
}

void OrderBook::remove(std::size_t line)
{
    if (line < m_lines.size())
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
}

void OrderBook::clear()
{
    m_products.clear();
    m_lines.clear();
}

Currency OrderBook::totalSum() const
{
    Currency sum;
    for (const OrderLine &line : m_lines)
        sum = sum + line.Total;
    return sum;
}

qint64 OrderBook::quantitySum() const
{
    qint64 sum = 0;
    for (const OrderLine &line : m_lines)
        sum += line.Quantity;
    return sum;
}

TOrderList OrderBook::orders() const
{
    TOrderList orders;
    for (const OrderLine &line : m_lines) {
        // The VAT goes as percent times 10000, which is a Currency's own raw value.
        orders.append(TOrderRec{line.ProdID, line.Quantity, line.UnitPrice, line.ProdName.left(NameLength), line.PercentVAT});
    }
    return orders;
}

} // namespace quaylo
