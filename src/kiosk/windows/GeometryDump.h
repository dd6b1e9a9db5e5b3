#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace quaylo {

// Keeps a file that says where the named controls of the shown windows are on the screen, so
// tests, the demo and technicians find a control by its name rather than by pixels. One line per
// shown window and per shown control with an object name: window, control, x, y, width, height,
// in screen coordinates. Rewritten whenever a widget is shown, hidden, moved or resized.
class GeometryDump : public QObject
{
public:
    explicit GeometryDump(QString path, QObject *parent = nullptr);

    // The lines for the windows shown now.
    static QString describe();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void write();

    QString m_path;
    std::optional<QString> m_written; // nothing yet: the first write replaces what an earlier run left
    QTimer m_pending; // gathers the changes of one layout pass into one write
};

} // namespace quaylo
