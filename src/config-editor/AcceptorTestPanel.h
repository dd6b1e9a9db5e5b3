#pragma once

#include "payment/TCCTalkAcceptor.h"
#include "settings/AcceptorChannels.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quaylo {

// One acceptor's part of the payment-device page: its switch, port, channel switches and values,
// and the test that names the channel of each coin or note put in, so the operator can fill in
// that channel's value.
class AcceptorTestPanel : public QObject
{
public:
    struct Controls
    {
        QCheckBox *enable = nullptr;
        QComboBox *port = nullptr;
        QPushButton *test = nullptr;
        QLineEdit *lastChannel = nullptr;
        QLabel *status = nullptr;
        std::array<QCheckBox *, settings::ChannelCount> allow{};
        std::array<QDoubleSpinBox *, settings::ChannelCount> values{};
    };

    // The acceptor runs in test mode; text gives the editor's caption of a key, readErrorKey is
    // this acceptor's "credit cannot be read" text.
    AcceptorTestPanel(TCCTalkAcceptor &acceptor, const Controls &controls, int readErrorKey,
                      std::function<QString(int key)> text, QObject *parent = nullptr);

    void showAllowed(const QString &stored);
    QString allowedText() const;
    void showValues(const QString &stored);
    QString valuesText() const;
    // The stored port selected when the list holds it.
    void showPort(const QString &port);
    // Empty when none is chosen.
    QString chosenPort() const;

    // Channels, port and test usable only while the acceptor is switched on.
    void applyEnabling();
    void relabel();

private:
    void toggleTest();
    void highlightChannel(int channel);

    TCCTalkAcceptor &m_acceptor;
    Controls m_controls;
    int m_readErrorKey;
    std::function<QString(int)> m_text;
};

} // namespace quaylo
