#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace quaylo {

// Runs a step once a window has painted for the first time (its contents on their way to the
// screen), or after a second at the latest: a display that never shows the window must not hold
// the step back for good.
class AfterFirstPaint : public QObject
{
public:
    static constexpr int DefaultLatestMs = 1000;

    AfterFirstPaint(QWidget &window, std::function<void()> step);
    void setLatest(int ms) { m_latest.start(ms); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run();

    QWidget &m_window;
    std::function<void()> m_step;
    QTimer m_latest;
};

} // namespace quaylo
