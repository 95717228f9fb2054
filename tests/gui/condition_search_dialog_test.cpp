// The condition search dialog offscreen: composing through its buttons,
// refusing what cannot be sent, the number prompt, Cancel and the reference
// conditions.
#include "core/text/text_mode.h"
#include "gui/app/recording_prompter.h"
#include "gui/dialogs/condition_search_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace qdx;

class ConditionSearchDialogTest : public QObject {
    Q_OBJECT

private:
    // Looks up the button by its object name "Item" plus the tag and fails if it is missing or
    // disabled, printing the tag, so a wrong tag or a button the builder has greyed out is
    // reported before any click happens.
    static void click(TFormSerchStock& dialog, int tag)
    {
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Item%1").arg(tag));
        QVERIFY(button);
        QVERIFY2(button->isEnabled(), qPrintable(QString::number(tag)));
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    // Runs once before every test function, so each dialog below is built while the Big5 text mode
    // is in force.
    void initTestCase() { setCurrentTextMode(TextMode::Big5); }

    void buttonsComposeAndTheRequestSendsTheSlot()
    {
        RecordingPrompter prompter;
        TFormSerchStock dialog(prompter);
        QList<int> days{0, 1};
        // The chooser hands out the queued days in order: the first day-taking button gets 0 and
        // the second gets 1, so this test must click exactly two such buttons.
        dialog.setDayChooser([&days](QWidget*) { return std::optional<int>(days.takeFirst()); });
        dialog.openDialog();
        // The spy is attached after openDialog, so it counts only requests made by the clicks
        // below.
        QSignalSpy sent(&dialog, &TFormSerchStock::searchRequested);

        click(dialog, 3);    // 收, today
        click(dialog, 30);   // ＞
        // A signal cannot be a right operand.
        QVERIFY(!dialog.findChild<QPushButton*>("Item20")->isEnabled());
        click(dialog, 5);    // 決策價, the day before
        // Traced: tag 3 with day 0 gives C0, tag 30 gives '>', and tag 5 with day 1 gives d1, all
        // inside one pair of brackets.
        QCOMPARE(dialog.slotText(0), QByteArray("(C0>d1)"));
        QCOMPARE(dialog.findChild<QLabel*>("ConditionBox")->text(), QStringLiteral("（今日收＞前１日決策價）"));
        QVERIFY(dialog.findChild<QComboBox*>("SlotBox")->itemText(0).startsWith(QStringLiteral("條件 1 （今日收")));

        QTest::mouseClick(dialog.findChild<QPushButton*>("RequestButton"), Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        // The signal carries the slot index first and the slot's bytes second.
        QCOMPARE(sent[0][0].toInt(), 0);
        QCOMPARE(sent[0][1].toByteArray(), QByteArray("(C0>d1)"));

        // Backspace removes the right operand; the text is incomplete and
        // cannot be sent.
        QTest::keyClick(&dialog, Qt::Key_Backspace);
        QCOMPARE(dialog.slotText(0), QByteArray("(C0>"));
        // The count is taken before the click, so the check measures only the refusal's message
        // and ignores anything shown earlier.
        const int before = prompter.messages.size();
        QTest::mouseClick(dialog.findChild<QPushButton*>("RequestButton"), Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(prompter.messages.size(), before + 1);
        QVERIFY(prompter.messages.last().text.contains(QStringLiteral("尚未完成")));
    }

    void aBadNumberIsAskedForAgain()
    {
        RecordingPrompter prompter;
        TFormSerchStock dialog(prompter);
        dialog.setDayChooser([](QWidget*) { return std::optional<int>(0); });
        // The first answer contains a letter and is refused; the second is accepted, and the empty
        // list afterwards proves the asker was called twice.
        QStringList typed{QStringLiteral("12a"), QStringLiteral("12345")};
        dialog.setNumberAsker([&typed](QWidget*) { return std::optional<QString>(typed.takeFirst()); });
        dialog.openDialog();
        click(dialog, 20);   // 有買進
        click(dialog, 33);   // 且
        click(dialog, 4);    // 量
        click(dialog, 30);
        click(dialog, 14);   // 數值
        QVERIFY(typed.isEmpty());
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text, QStringLiteral("您輸入的值有誤，請重新輸入"));
        // Traced: tag 20 gives (B0), tag 33 adds '&' and opens a new bracket, then tags 4, 30 and
        // 14 give V0, '>' and n with the accepted digits.
        QCOMPARE(dialog.slotText(0), QByteArray("(B0)&(V0>n12345)"));
    }

    void cancelAndClosingRestoreTheSlotsAsShown()
    {
        RecordingPrompter prompter;
        TFormSerchStock dialog(prompter);
        // Only the first two slots get text; the others stay empty.
        std::array<QByteArray, kConditionSlots> slots;
        slots[0] = "(B0)";
        slots[1] = "(S0)";
        dialog.LoadUserConditions(slots);
        dialog.setDayChooser([](QWidget*) { return std::optional<int>(2); });
        dialog.openDialog();
        click(dialog, 34);
        click(dialog, 21);
        // Tag 34 joins with '|', and tag 21 uses the chooser's fixed day 2, giving S2 after the
        // loaded (B0).
        QCOMPARE(dialog.slotText(0), QByteArray("(B0)|(S2)"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
        QCOMPARE(dialog.slotText(0), QByteArray("(B0)"));

        dialog.openDialog();
        // Choosing another slot asks first; No keeps the selection.
        prompter.answers = {Answer::No, Answer::Yes};
        dialog.chooseSlot(1);
        QCOMPARE(dialog.selectedSlot(), 0);
        dialog.chooseSlot(1);
        QCOMPARE(dialog.selectedSlot(), 1);
        dialog.back();
        // Back leaves slot 1 empty on screen, yet closing the window brings back the loaded (S0),
        // so close restores the slots just as Cancel does.
        QCOMPARE(dialog.slotText(1), QByteArray());
        dialog.close();
        QCOMPARE(dialog.slotText(1), QByteArray("(S0)"));
    }

    void onlyValidReferenceConditionsAreCopied()
    {
        RecordingPrompter prompter;
        TFormSerchStock dialog(prompter);
        // The ';' separates three entries: a complete condition with a note, an unclosed "(B0" and
        // "9 bad"; the grid lists all three, with "?" for the one it cannot show.
        dialog.SetReferenceConditions(parseReferenceConditions("(C0>d1) up;(B0;9 bad;", Region::Taiwan));
        auto* grid = dialog.findChild<QTableWidget*>("ReferenceGrid");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("* 1"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("（今日有買進"));
        QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("?"));
        dialog.openDialog();

        // Row 1 holds the unclosed entry, so it is refused before any Yes/No question is asked.
        dialog.copyReference(1);   // malformed: refused without a question
        QVERIFY(prompter.questions.isEmpty());
        QCOMPARE(dialog.slotText(0), QByteArray());

        prompter.answers = {Answer::Yes};
        dialog.copyReference(0);
        QCOMPARE(dialog.slotText(0), QByteArray("(C0>d1)"));
        // The copied text is a complete condition, so the builder next expects a joiner rather
        // than an operand.
        QCOMPARE(dialog.builder().expect(), ConditionBuilder::Expect::Joiner);
    }
};

QTEST_MAIN(ConditionSearchDialogTest)
#include "condition_search_dialog_test.moc"
