#include "kiosk/windows/TfrmDialogs.h"

#include "ui_TfrmDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

using namespace quaylo;

namespace {

class DialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(QDir(languages.path()).filePath(QStringLiteral("English")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[4]\r\n1=Cancel\r\n2=Yes\r\n3=No\r\n4=Question\r\n5=Error\r\n6=Message\r\n7=Note\r\n");
        file.close();
        dialog.setAutoCloseInterval(5000);
    }

    // Shows the box and, once it is open, runs `inside` (which should close it).
    int show(DialogKind kind, DialogButtons buttons, std::function<void()> inside)
    {
        QTimer::singleShot(0, &dialog, [&dialog = dialog, inside] {
            if (dialog.isVisible())
                inside();
        });
        return dialog.ShowDialog(QStringLiteral("Please come to the desk."), kind, buttons);
    }

    QTemporaryDir languages;
    LanguageTexts texts{languages.path()};
    TfrmDialogs dialog{texts};
};

} // namespace

TEST_F(DialogsTest, EachButtonGivesItsResult)
{
    const std::pair<QPushButton *Ui::TfrmDialogs::*, int> cases[] = {
        {&Ui::TfrmDialogs::btnYes, TfrmDialogs::mrYes},
        {&Ui::TfrmDialogs::btnNo, TfrmDialogs::mrNo},
        {&Ui::TfrmDialogs::btnOk, TfrmDialogs::mrOk},
        {&Ui::TfrmDialogs::btnCancel, TfrmDialogs::mrCancel},
    };
    for (const auto &[button, result] : cases) {
        QPushButton *target = dialog.ui().*button;
        EXPECT_EQ(show(dkQuestion, dbYes | dbNo | dbOk | dbCancel, [target] { QTest::mouseClick(target, Qt::LeftButton); }), result);
    }
}

TEST_F(DialogsTest, OnlyTheChosenButtonsShowCentredInTheirOrder)
{
    bool yesShown = false, noShown = false, okShown = true, cancelShown = true;
    int yesLeft = 0, noLeft = 0;
    show(dkQuestion, dbYes | dbNo, [&] {
        Ui::TfrmDialogs &ui = dialog.ui();
        yesShown = ui.btnYes->isVisible();
        noShown = ui.btnNo->isVisible();
        okShown = ui.btnOk->isVisible();
        cancelShown = ui.btnCancel->isVisible();
        yesLeft = ui.btnYes->x();
        noLeft = ui.btnNo->x();
        dialog.done(0);
    });
    EXPECT_TRUE(yesShown && noShown);
    EXPECT_FALSE(okShown || cancelShown);
    EXPECT_EQ(yesLeft, (dialog.width() - (2 * TfrmDialogs::ButtonSpacing + 5)) / 2);
    EXPECT_EQ(noLeft, yesLeft + TfrmDialogs::ButtonSpacing);
}

TEST_F(DialogsTest, ClosesByItselfAfterAWhileAndWhenTheSessionOrLinkEnds)
{
    dialog.setAutoCloseInterval(30);
    EXPECT_EQ(dialog.ShowDialog(QStringLiteral("x"), dkStaffMessage, dbOk), TfrmDialogs::mrNone);
    dialog.setAutoCloseInterval(5000);
    for (const std::uint32_t code : {bus::SessionEnded, bus::BillableSessionEnded, bus::ServerDisconnected})
        EXPECT_EQ(show(dkError, dbOk, [code] { BroadcastBusMessage(code); }), TfrmDialogs::mrNone) << code;
}

TEST_F(DialogsTest, TakesItsTextsFromTheLanguageFile)
{
    QString title, yes, text;
    show(dkError, dbYes | dbNo, [&] {
        title = dialog.windowTitle();
        yes = dialog.ui().btnYes->text();
        text = dialog.ui().lbText->text();
        dialog.grab().save(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/message-box.png"));
        dialog.done(0);
    });
    EXPECT_EQ(title, QStringLiteral("Error"));
    EXPECT_EQ(yes, QStringLiteral("Yes"));
    EXPECT_EQ(text, QStringLiteral("Please come to the desk."));
    EXPECT_EQ(dialog.ui().btnOk->text(), QStringLiteral("OK"));

    // A language without a file empties the translated captions, at once (bus 48).
    texts.SetLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(dialog.ui().btnYes->text(), QString());
    EXPECT_TRUE(QFile::exists(QStringLiteral(QUAYLO_SCREENSHOT_DIR "/message-box.png")));
}

TEST_F(DialogsTest, BoxesAskedForWhileOneIsOpenComeUpInTurnWithTheirOwnAnswers)
{
    // A staff message and a server error arrive from timers while the log-out question is open.
    std::map<QString, int> answers;
    QTimer::singleShot(0, &dialog, [&] { answers[QStringLiteral("message")] = dialog.ShowDialog(QStringLiteral("message"), dkStaffMessage, dbOk); });
    QTimer::singleShot(0, &dialog, [&] { answers[QStringLiteral("error")] = dialog.ShowDialog(QStringLiteral("error"), dkError, dbOk); });
    // The customer reads each box and answers it: Yes where asked, else OK.
    QStringList shown;
    QTimer customer;
    customer.setInterval(5);
    QObject::connect(&customer, &QTimer::timeout, &dialog, [&] {
        if (shown.isEmpty() && dialog.waiting() < 2)
            return; // the question is answered once both others wait behind it
        if (!dialog.isVisible())
            return;
        shown.append(dialog.ui().lbText->text());
        QTest::mouseClick(dialog.ui().btnYes->isVisible() ? dialog.ui().btnYes : dialog.ui().btnOk, Qt::LeftButton);
    });
    customer.start();
    EXPECT_EQ(dialog.ShowDialog(QStringLiteral("question"), dkQuestion, dbYes | dbNo), TfrmDialogs::mrYes);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("question"), QStringLiteral("message"), QStringLiteral("error")}));
    EXPECT_EQ(answers, (std::map<QString, int>{{QStringLiteral("message"), TfrmDialogs::mrOk}, {QStringLiteral("error"), TfrmDialogs::mrOk}}));
    EXPECT_FALSE(dialog.isVisible());
}
