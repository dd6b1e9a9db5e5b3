#include "kiosk/controls/TvnBgButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace quaylo {

QString shortenCaption(const QString &caption, int available, const std::function<int(const QString &)> &textWidth)
{
    if (textWidth(caption) <= available)
        return caption;
    qsizetype length = 1;
    while (length < caption.size() && textWidth(caption.left(length)) <= available)
        ++length;
    QString prefix = caption.left(length);
    const qsizetype dots = std::min<qsizetype>(3, prefix.size());
    prefix.replace(prefix.size() - dots, dots, QString(dots, u'.'));
    return prefix;
}

TvnBgButton::TvnBgButton(QWidget *parent) : QAbstractButton(parent)
{
    resize(100, 41);
    setAttribute(Qt::WA_Hover);
    Backgrounds.OnChange = [this] { update(); };
    Icon.OnChange = [this] { update(); };
    DisabledIcon.OnChange = [this] { update(); };
    DisabledFont = font();
}

void TvnBgButton::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void TvnBgButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (isEnabled())
        setState(bsHot);
}

void TvnBgButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (isEnabled())
        setState(bsUp);
}

void TvnBgButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    if (isEnabled())
        setState(bsDown);
}

void TvnBgButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasDown = m_state == bsDown;
    QAbstractButton::mouseReleaseEvent(event);
    if (isEnabled())
        setState(wasDown && rect().contains(event->position().toPoint()) ? bsHot : bsUp);
}

void TvnBgButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setState(isEnabled() ? bsUp : bsDisabled);
}

void TvnBgButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TvnBackground *backgrounds[] = {&Backgrounds.Up, &Backgrounds.Disabled, &Backgrounds.Down, &Backgrounds.Hot};
    backgrounds[m_state]->draw(painter, rect());

    const bool disabled = m_state == bsDisabled;
    const TvnIcon &icon = disabled ? DisabledIcon : Icon;
    const QFont &captionFont = disabled ? DisabledFont : font();
    const QFontMetrics metrics(captionFont);
    const int iconWidth = icon.Icon().isNull() ? 0 : icon.Width();
    int left = LeftMargin;
    int right = RightMargin;
    if (Center) {
        const int margin = std::max(2, (width() - iconWidth - metrics.horizontalAdvance(text()) - Spacing) / 2);
        left = right = margin;
    }
    if (!icon.Icon().isNull())
        icon.Icon().paint(&painter, QRect(left, (height() - icon.Height()) / 2, icon.Width(), icon.Height()));
    m_captionLeft = left + iconWidth + Spacing;
    m_drawnCaption = shortenCaption(text(), width() - m_captionLeft - right,
                                    [&metrics](const QString &part) { return metrics.horizontalAdvance(part); });
    painter.setFont(captionFont);
    painter.setPen(palette().color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
    painter.drawText(QRect(m_captionLeft, 0, width() - m_captionLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_drawnCaption);
}

TvnPanel::TvnPanel(QWidget *parent) : QWidget(parent)
{
    Background.OnChange = [this] { update(); };
}

void TvnPanel::setTransparent(bool transparent)
{
    m_transparent = transparent;
    setAutoFillBackground(!transparent);
    update();
}

void TvnPanel::paintEvent(QPaintEvent *)
{
    // A transparent panel draws nothing, so the parent's painting shows through.
    if (m_transparent)
        return;
    QPainter painter(this);
    Background.draw(painter, rect());
    if (!Caption.isEmpty())
        painter.drawText(rect(), Qt::AlignCenter, Caption);
}

} // namespace quaylo
