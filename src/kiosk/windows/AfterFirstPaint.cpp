#include "kiosk/windows/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace quaylo {

AfterFirstPaint::AfterFirstPaint(QWidget &window, std::function<void()> step)
    : m_window(window),
      m_step(std::move(step))
{
    // The window's children paint it as much as the window itself does.
    QCoreApplication::instance()->installEventFilter(this);
    m_latest.setSingleShot(true);
    m_latest.setInterval(DefaultLatestMs);
    connect(&m_latest, &QTimer::timeout, this, [this] { run(); });
    m_latest.start();
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == &m_window) {
        QCoreApplication::instance()->removeEventFilter(this);
        // After this paint and the flush to the screen that follows it.
        m_latest.start(0);
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstPaint::run()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (auto step = std::exchange(m_step, nullptr))
        step();
}

} // namespace quaylo
