// The yardstick of the kiosk's start: the least a Qt Widgets program does before its first window
// is on the screen. Prints the wall-clock time of its first paint, in milliseconds, and ends.

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        if (m_painted)
            return;
        m_painted = true;
        // After this paint has gone to the screen, as the kiosk reports its own.
        QTimer::singleShot(0, [] {
            std::printf("%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            QApplication::quit();
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
