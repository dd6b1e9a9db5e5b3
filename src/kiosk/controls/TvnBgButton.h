#pragma once

#include "kiosk/controls/SkinParts.h"

#include <QAbstractButton>
#include <QFont>

#include <functional>

namespace quaylo {

// The caption as it fits: when left + text + right would pass the width, the shortest prefix
// that no longer fits, with its last three characters turned into "..." (".." and "." for
// prefixes of two and one character).
QString shortenCaption(const QString &caption, int available, const std::function<int(const QString &)> &textWidth);

// A drawn button with a background for each state, an icon and its caption.
class TvnBgButton : public QAbstractButton
{
public:
    enum State { bsUp = 0, bsDisabled = 1, bsDown = 2, bsHot = 3 };

    explicit TvnBgButton(QWidget *parent = nullptr);

    TvnBackgrounds Backgrounds;
    TvnIcon Icon;
    TvnIcon DisabledIcon;
    QFont DisabledFont;
    int Spacing = 3;
    int LeftMargin = 4;
    int RightMargin = 4;
    bool Center = false;

    State state() const { return m_state; }
    // The caption as last drawn, after shortening, and where it started.
    const QString &drawnCaption() const { return m_drawnCaption; }
    int captionLeft() const { return m_captionLeft; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setState(State state);

    State m_state = bsUp;
    QString m_drawnCaption;
    int m_captionLeft = 0;
};

// A panel with a skinned background; a transparent one lets its parent show through.
class TvnPanel : public QWidget
{
public:
    explicit TvnPanel(QWidget *parent = nullptr);

    TvnBackground Background;
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    QString Caption;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_transparent = false;
};

} // namespace quaylo
