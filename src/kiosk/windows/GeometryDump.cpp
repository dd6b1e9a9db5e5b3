/*
 * Watches the events of the whole application and writes the screen positions of visible, named
 * widgets to a file. A relevant event starts a zero timer, which calls write() once control is
 * back in the event loop; write() takes a fresh description and touches the file only when the
 * text differs from the last one written. The application object must exist before construction.
 */
#include "kiosk/windows/GeometryDump.h"

#include "kiosk/KioskLog.h"

#include <QApplication>
#include <QEvent>
#include <QSaveFile>
#include <QWidget>

namespace quaylo {

namespace {

void describe(const QWidget &window, const QWidget &widget, QString &lines)
{
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    lines += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                 .arg(window.objectName(), widget.objectName())
                 .arg(at.x())
                 .arg(at.y())
                 .arg(widget.width())
                 .arg(widget.height());
}

} // namespace

GeometryDump::GeometryDump(QString path, QObject *parent) : QObject(parent), m_path(std::move(path))
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &GeometryDump::write);
    QApplication::instance()->installEventFilter(this);
    m_pending.start();
}

QString GeometryDump::describe()
{
    QString lines;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->objectName().isEmpty())
            continue;
        quaylo::describe(*window, *window, lines);
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            const QString name = widget->objectName();
            // Names starting with qt_ belong to Qt's inner widgets, such as a scroll area's
            // viewport.
            if (!name.isEmpty() && !name.startsWith(u"qt_") && widget->isVisible())
                quaylo::describe(*window, *widget, lines);
        }
    }
    return lines;
}

bool GeometryDump::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // A timer already waiting is enough, as write() reads the positions at the time it runs.
        if (watched->isWidgetType() && !m_pending.isActive())
            m_pending.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void GeometryDump::write()
{
    const QString lines = describe();
    if (lines == m_written)
        return;
    // QSaveFile replaces the target only on commit, so a reader finds either the old list or the
    // new one, not half of it.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcKiosk).noquote() << "the geometry file" << m_path << "cannot be written:" << file.errorString();
        return;
    }
    // Set only after a successful commit: a failed write is tried again at the next event, even if
    // the text is the same.
    m_written = lines;
}

} // namespace quaylo
