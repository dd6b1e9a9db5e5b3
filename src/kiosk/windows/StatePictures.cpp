#include "kiosk/windows/StatePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace quaylo {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kSoft(214, 226, 240);
const QColor kAmber(246, 183, 60);
const QColor kRed(226, 69, 69);

// A receipt with a coin: the terminal must be settled at the desk.
void drawSettle(QPainter &p)
{
    QPainterPath paper;
    paper.moveTo(22, 10);
    paper.lineTo(70, 10);
    paper.lineTo(70, 88);
    for (int x = 70; x > 22; x -= 8) {
        paper.lineTo(x - 4, 83);
        paper.lineTo(x - 8, 88);
    }
    paper.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSoft);
    p.drawPath(paper);
    p.setPen(QPen(QColor(120, 140, 165), 3, Qt::SolidLine, Qt::RoundCap));
    for (int y = 26; y <= 58; y += 10)
        p.drawLine(30, y, y == 58 ? 48 : 62, y);
    p.setPen(QPen(QColor(150, 110, 20), 3));
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(72, 70), 18, 18);
    p.setPen(QPen(QColor(150, 110, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, 60), QPointF(72, 80));
}

// A plug pulled from its socket: no connection to the server.
void drawDisconnected(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSoft);
    p.drawRoundedRect(QRectF(8, 36, 30, 28), 6, 6); // plug body
    p.drawRect(QRectF(38, 41, 10, 5));               // prongs
    p.drawRect(QRectF(38, 54, 10, 5));
    p.drawRoundedRect(QRectF(62, 32, 30, 36), 6, 6); // socket
    p.setBrush(QColor(60, 80, 110));
    p.drawRect(QRectF(62, 41, 7, 5));
    p.drawRect(QRectF(62, 54, 7, 5));
    p.setPen(QPen(kSoft, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 50), QPointF(0, 50));
    p.drawLine(QPointF(92, 50), QPointF(100, 50));
    p.setPen(QPen(kAmber, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 24), QPointF(54, 32));
    p.drawLine(QPointF(56, 76), QPointF(52, 68));
    p.drawLine(QPointF(45, 26), QPointF(46, 34));
}

// A no-entry sign: out of service.
void drawDeactivated(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(22, 43, 56, 14), 3, 3);
}

// A USB stick crossed out: removable media are blocked.
void drawMediaBlocked(QPainter &p)
{
    p.save();
    p.translate(50, 50);
    p.rotate(-35);
    p.setPen(Qt::NoPen);
    p.setBrush(kSoft);
    p.drawRoundedRect(QRectF(-14, -10, 28, 46), 5, 5);
    p.setBrush(QColor(170, 185, 205));
    p.drawRect(QRectF(-9, -28, 18, 18));
    p.setBrush(QColor(60, 80, 110));
    p.drawRect(QRectF(-5, -24, 4, 5));
    p.drawRect(QRectF(2, -24, 4, 5));
    p.restore();
    p.setPen(QPen(kRed, 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 42, 42);
    p.drawLine(QPointF(20, 20), QPointF(80, 80));
}

} // namespace

QPixmap statePicture(LogonPage page, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 100.0, size / 100.0); // drawn on a 100 × 100 grid
    switch (page) {
    case LogonPage::BillableSession: drawSettle(painter); break;
    case LogonPage::DisconnectedClient: drawDisconnected(painter); break;
    case LogonPage::DeactivatedClient: drawDeactivated(painter); break;
    case LogonPage::DisabledUsb: drawMediaBlocked(painter); break;
    case LogonPage::Logs: break;
    }
    return pixmap;
}

} // namespace quaylo
