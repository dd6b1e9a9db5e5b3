#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

namespace quaylo {

// A background in three parts: the left and right bitmaps at their own width, the middle one
// stretched between them, all three to the full height. Empty parts draw nothing.
class TvnBackground
{
public:
    const QPixmap &bgLeft() const { return m_left; }
    const QPixmap &bgMiddle() const { return m_middle; }
    const QPixmap &bgRight() const { return m_right; }
    void setBgLeft(const QPixmap &pixmap);
    void setBgMiddle(const QPixmap &pixmap);
    void setBgRight(const QPixmap &pixmap);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    QColor TransparentColor() const { return m_transparentColor; }
    void setTransparentColor(const QColor &colour);

    void draw(QPainter &painter, const QRect &area) const;

    std::function<void()> OnChange;

private:
    QPixmap prepared(const QPixmap &pixmap) const;
    void changed();

    QPixmap m_left, m_middle, m_right;
    bool m_transparent = false;
    QColor m_transparentColor = Qt::magenta;
};

// The four state backgrounds of a button.
class TvnBackgrounds
{
public:
    TvnBackgrounds();
    TvnBackground Up, Down, Hot, Disabled;
    std::function<void()> OnChange;
};

// An icon drawn at a fixed size (16 × 16 unless set).
class TvnIcon
{
public:
    const QIcon &Icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setSize(int width, int height);
    std::function<void()> OnChange;

private:
    QIcon m_icon;
    int m_width = 16;
    int m_height = 16;
};

// Bitmaps kept with a window design.
struct TvnBitmapList
{
    std::vector<QPixmap> Bitmaps;
};

} // namespace quaylo
