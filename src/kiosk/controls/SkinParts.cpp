#include "kiosk/controls/SkinParts.h"

#include "core/Events.h"

#include <QBitmap>
#include <QPainter>

namespace quaylo {

void TvnBackground::changed()
{
    raiseEvent(OnChange);
}

void TvnBackground::setBgLeft(const QPixmap &pixmap)
{
    m_left = pixmap.copy();
    changed();
}

void TvnBackground::setBgMiddle(const QPixmap &pixmap)
{
    m_middle = pixmap.copy();
    changed();
}

void TvnBackground::setBgRight(const QPixmap &pixmap)
{
    m_right = pixmap.copy();
    changed();
}

void TvnBackground::setTransparent(bool transparent)
{
    m_transparent = transparent;
    changed();
}

void TvnBackground::setTransparentColor(const QColor &colour)
{
    m_transparentColor = colour;
    changed();
}

QPixmap TvnBackground::prepared(const QPixmap &pixmap) const
{
    if (!m_transparent || pixmap.isNull())
        return pixmap;
    QPixmap masked = pixmap;
    masked.setMask(pixmap.createMaskFromColor(m_transparentColor));
    return masked;
}

void TvnBackground::draw(QPainter &painter, const QRect &area) const
{
    const int leftWidth = m_left.isNull() ? 0 : m_left.width();
    const int rightWidth = m_right.isNull() ? 0 : m_right.width();
    const int w = area.width();
    const int h = area.height();
    if (!m_left.isNull())
        painter.drawPixmap(QRect(area.x(), area.y(), leftWidth, h), prepared(m_left));
    if (!m_middle.isNull())
        painter.drawPixmap(QRect(area.x() + leftWidth, area.y(), std::max(0, w - leftWidth - rightWidth), h),
                           prepared(m_middle));
    if (!m_right.isNull())
        painter.drawPixmap(QRect(area.x() + w - rightWidth, area.y(), rightWidth, h), prepared(m_right));
}

TvnBackgrounds::TvnBackgrounds()
{
    for (TvnBackground *part : {&Up, &Down, &Hot, &Disabled})
        part->OnChange = [this] { raiseEvent(OnChange); };
}

void TvnIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    raiseEvent(OnChange);
}

void TvnIcon::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    raiseEvent(OnChange);
}

} // namespace quaylo
