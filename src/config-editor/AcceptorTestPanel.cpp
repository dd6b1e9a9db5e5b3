/*
 * Ties one acceptor driver to widgets that belong to the page. A click on the test button only
 * asks the driver to start or stop; the callbacks set in the constructor then update the caption,
 * the status and the button. Stored settings go into the fields through the show methods and come
 * back through allowedText, valuesText and chosenPort. The callbacks capture the panel, so it has
 * to live as long as the acceptor can call them.
 */
#include "config-editor/AcceptorTestPanel.h"

#include "config-editor/EditorTextKeys.h"
#include "config-editor/SettingBindings.h"
#include "kiosk/controls/BgrColour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quaylo {

namespace {

using namespace editortext;

// The value fields' colours while the test runs.
const QColor kChannelColour = colourFromBgr(0xBB8B57);
const QColor kHighlightColour = colourFromBgr(0x0000FF);

// Changes a copy of the field's own palette, so its other colours stay as they are.
void setBase(QWidget *field, const QColor &colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

} // namespace

AcceptorTestPanel::AcceptorTestPanel(TCCTalkAcceptor &acceptor, const Controls &controls, int readErrorKey,
                                     std::function<QString(int key)> text, QObject *parent)
    : QObject(parent),
      m_acceptor(acceptor),
      m_controls(controls),
      m_readErrorKey(readErrorKey),
      m_text(std::move(text))
{
    connect(m_controls.test, &QPushButton::clicked, this, [this] { toggleTest(); });
    m_acceptor.OnStart = [this](TCCTalkAcceptor &) {
        m_controls.status->setText(m_text(TestWaiting));
        m_controls.status->show();
        m_controls.test->setText(m_text(TestRunning));
        // Undoes the disabling in toggleTest, so that the running test can be stopped.
        m_controls.test->setEnabled(true);
    };
    m_acceptor.OnStop = [this](TCCTalkAcceptor &) {
        m_controls.status->hide();
        m_controls.test->setText(m_text(TestStopped));
        m_controls.lastChannel->clear();
        // Channel 0 is outside the valid range, so this only puts every field back to the plain
        // colour.
        highlightChannel(0);
        m_controls.test->setEnabled(true);
    };
    m_acceptor.OnCreditCanal = [this](TCCTalkAcceptor &, int channel) {
        m_controls.lastChannel->setText(QString::number(channel));
        // Replaces an error text that may still stand there from an earlier coin or note.
        m_controls.status->setText(m_text(TestWaiting));
        highlightChannel(channel);
    };
    m_acceptor.OnError = [this](TCCTalkAcceptor &, TAcceptorError error) {
        // Port and device errors have a text of their own; every other error falls back to the key
        // given to the constructor.
        const int key = error == aeComPort ? PortError : error == aeDevice ? DeviceError : m_readErrorKey;
        m_controls.status->setText(m_text(key));
        m_controls.status->show();
    };
}

void AcceptorTestPanel::showAllowed(const QString &stored)
{
    const settings::ChannelFlags flags = settings::readChannelFlags(stored);
    // The position is the channel number less one: flags[0] belongs to channel 1.
    for (std::size_t i = 0; i < flags.size(); ++i)
        m_controls.allow[i]->setChecked(flags[i]);
}

QString AcceptorTestPanel::allowedText() const
{
    settings::ChannelFlags flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
        flags[i] = m_controls.allow[i]->isChecked();
    return settings::channelFlagsText(flags);
}

void AcceptorTestPanel::showValues(const QString &stored)
{
    const settings::ChannelValues amounts = settings::readChannelValues(stored);
    for (std::size_t i = 0; i < amounts.size(); ++i)
        m_controls.values[i]->setValue(amounts[i].toDouble());
}

QString AcceptorTestPanel::valuesText() const
{
    settings::ChannelValues amounts{};
    for (std::size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = SettingBindings::amountOf(m_controls.values[i]);
    return settings::channelValuesText(amounts);
}

void AcceptorTestPanel::showPort(const QString &port)
{
    // A port missing from the list gives index -1, which clears the selection instead of leaving
    // the previous port chosen.
    m_controls.port->setCurrentIndex(m_controls.port->findText(port, Qt::MatchExactly));
}

QString AcceptorTestPanel::chosenPort() const
{
    return m_controls.port->currentText();
}

// The enabling switch itself is left alone, so the acceptor can be switched on again.
void AcceptorTestPanel::applyEnabling()
{
    const bool on = m_controls.enable->isChecked();
    for (std::size_t i = 0; i < m_controls.values.size(); ++i) {
        m_controls.values[i]->setEnabled(on);
        m_controls.allow[i]->setEnabled(on);
    }
    m_controls.port->setEnabled(on);
    m_controls.test->setEnabled(on);
    m_controls.lastChannel->setEnabled(on);
}

void AcceptorTestPanel::relabel()
{
    const QString channel = m_text(ChannelBox);
    for (std::size_t i = 0; i < m_controls.allow.size(); ++i)
        m_controls.allow[i]->setText(QStringLiteral("%1 %2").arg(channel).arg(i + 1));
    // The caption follows the driver's state, so new labels during a test do not make it look
    // stopped.
    m_controls.test->setText(m_text(m_acceptor.Running() ? TestRunning : TestStopped));
}

// Running and Active are separate states of the driver: a running test is stopped, while one that
// is active but not running is switched off and started again.
void AcceptorTestPanel::toggleTest()
{
    // Has to come before setActive: OnStart and OnStop enable the button again, and if one of them
    // fired inside that call, disabling afterwards would leave it locked.
    m_controls.test->setEnabled(false);
    if (m_acceptor.Running()) {
        m_acceptor.setActive(false);
        return;
    }
    // The port is handed over before the driver is switched on, so the test uses the current
    // choice.
    m_acceptor.setPort(m_controls.port->currentText());
    // After a stop by an error the driver is still switched on: off first, so it starts anew.
    if (m_acceptor.Active())
        m_acceptor.setActive(false);
    m_acceptor.setActive(true);
}

void AcceptorTestPanel::highlightChannel(int channel)
{
    // All fields are reset first, so at most one channel is marked at a time.
    for (QDoubleSpinBox *field : m_controls.values)
        setBase(field, kChannelColour);
    if (channel < 1 || channel > settings::ChannelCount)
        return;
    // Channel 3 marks values[2]. The field then takes the focus with its content selected, so an
    // amount typed next replaces the old one.
    QDoubleSpinBox *field = m_controls.values[static_cast<std::size_t>(channel - 1)];
    setBase(field, kHighlightColour);
    field->setFocus();
    field->selectAll();
}

} // namespace quaylo
