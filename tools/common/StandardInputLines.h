#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace quaylo::tools {

// Reads standard input on a thread of its own (reading blocks) and hands each line to `receiver`
// on the main thread, inside its event loop. Lines longer than maxLength are skipped.
inline void readStandardInputLines(std::function<void(const QString &line)> receiver,
                                   std::size_t maxLength = 64 * 1024)
{
    // The thread may still be blocked in a read when the program ends, so the object it posts
    // to lives as long as the process.
    static QObject *const relay = new QObject;
    std::thread([receiver = std::move(receiver), maxLength] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.size() > maxLength)
                continue;
            const QString text = QString::fromStdString(line);
            QMetaObject::invokeMethod(relay, [receiver, text] { receiver(text); }, Qt::QueuedConnection);
        }
    }).detach();
}

} // namespace quaylo::tools
