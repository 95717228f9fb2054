// The stock picker and the watch-list manager offscreen: typing, keys and the
// copy handed to the owner; adding through the picker, deleting, moving,
// renaming; and the main window's use of both (workspace keys, the
// watch-list menu item and what OK hands to the session).
#include "core/market/stock_kind.h"
#include "core/session/market_session.h"
#include "core/settings/c_register.h"
#include "core/text/code_page.h"
#include "gui/app/main_window.h"
#include "gui/app/recording_prompter.h"
#include "gui/app/url_opener.h"
#include "gui/dialogs/stock_picker_dialog.h"
#include "gui/dialogs/watch_list_manager_dialog.h"
#include "gui/workspace/client_window.h"
#include "terminal_parts.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qdx;

namespace {

// Stock names are held as Big5 bytes, so the UTF-8 literals are encoded before they are stored.
QByteArray big5(const char* text) { return encodeCodePage(QString::fromUtf8(text), CodePage::Big5); }

// Code and raw code are the same, and the kind is kKindListed, so every row's text starts with
// PrefixLetter(kKindListed) and then the code and the name.
STOCK_NAME taiwanStock(const char* code, const char* name)
{
    STOCK_NAME r;
    r.setCode(code);
    r.setRawCode(code);
    r.setName(big5(name));
    r.kind = kKindListed;
    return r;
}

const std::vector<STOCK_NAME>& taiwanTable()
{
    // The table is built once and shared by every test. Tests index it by position: 0 is 2330, 3
    // is 1101.
    static const std::vector<STOCK_NAME> table = {taiwanStock("2330", "台積電"), taiwanStock("2317", "鴻海"),
                                                  taiwanStock("2454", "聯發科"), taiwanStock("1101", "台泥")};
    return table;
}

// The long-form table reply of taiwanTable().
QByteArray taiwanTableReply()
{
    // The fixed head is followed by one comma-separated record per stock, and the records are
    // joined by '.'. Each record ends with the code bytes and the name bytes, as in
    // "96,0,0,2,2330," followed by the Big5 name.
    QByteArray reply = "4,1,0,";
    QList<QByteArray> records;
    for (const STOCK_NAME& r : taiwanTable())
        records << "96,0,0,2," + r.codeBytes().toByteArray() + ',' + r.nameBytes().toByteArray();
    return reply + records.join('.');
}

// open() reports success and does nothing, so the main window can be built without opening
// anything.
class NullOpener : public UrlOpener {
public:
    bool open(const QString&) override { return true; }
};

} // namespace

class StockPickerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        // A new store file for each test, named by the current time inside the temporary
        // directory, keeps settings from one test out of the next.
        C_REGISTER::setStoreFile(dir_.filePath(QStringLiteral("store-%1.ini").arg(QDateTime::currentMSecsSinceEpoch())));
        // Big5 text mode makes the stored names show as the Chinese text that the comparisons
        // expect.
        setCurrentTextMode(TextMode::Big5);
    }

    void typingListsMatchesAndEnterHandsOverACopy()
    {
        RecordingPrompter prompter;
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        // The candidates are given together with an owner widget; stockChosen later reports that
        // owner with the chosen stock.
        TDlgUserSelectStock picker(Region::Taiwan, prompter);
        picker.SetCandidates(&owner, taiwanTable());
        QSignalSpy chosen(&picker, &TDlgUserSelectStock::stockChosen);

        // showWith() opens the picker with its edit box already holding "T". The number of rows
        // and the letter in the title are what the test expects for that input.
        picker.showWith(QStringLiteral("T"));
        QVERIFY(picker.isVisible());
        auto* edit = picker.findChild<QLineEdit*>("EditInput");
        auto* grid = picker.findChild<QListView*>("StringGridResult");
        const auto rows = [grid] { return grid->model()->rowCount(); };
        const auto rowText = [grid](int row) { return grid->model()->index(row, 0).data().toString(); };
        QCOMPARE(rows(), 2);   // 台積電, 台泥
        QCOMPARE(picker.windowTitle(), QStringLiteral("股名表(ㄊ)"));
        QTest::keyClicks(edit, "JD");
        QCOMPARE(rows(), 1);
        QCOMPARE(rowText(0), PrefixLetter(kKindListed) + QStringLiteral(" 2330 台積電"));
        QCOMPARE(picker.windowTitle(), QStringLiteral("股名表(ㄉ)"));

        // A sixteenth character changes nothing.
        edit->setText(QStringLiteral("233"));
        // The digits "233" leave only 2330. Setting a sixteen-character text must keep that same
        // single row.
        QCOMPARE(rows(), 1);
        edit->setText(QStringLiteral("2300000000000000"));
        QCOMPARE(rows(), 1);
        QCOMPARE(rowText(0), PrefixLetter(kKindListed) + QStringLiteral(" 2330 台積電"));

        // Grid keys work from the edit box; other keys typed in the grid go on in the box.
        edit->setText(QStringLiteral("2"));
        QCOMPARE(rows(), 3);
        // Grid keys pressed in the edit box move the grid: End goes to the last of the three rows
        // (2), and Up goes to row 1.
        QTest::keyClick(edit, Qt::Key_End);
        QCOMPARE(grid->currentIndex().row(), 2);
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(grid->currentIndex().row(), 1);
        // A digit typed in the grid is added to the edit box, giving "23", which narrows the list
        // to two rows.
        QTest::keyClick(grid, Qt::Key_3);
        QCOMPARE(edit->text(), QStringLiteral("23"));
        QCOMPARE(rows(), 2);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return hides the picker and emits stockChosen once, with the owner and a STOCK_NAME copy
        // of the chosen row.
        QVERIFY(!picker.isVisible());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].value<QWidget*>(), &owner);
        const auto stock = chosen[0][1].value<STOCK_NAME>();
        QCOMPARE(stock.codeBytes(), QByteArrayView("2317"));
        // The copy outlives the next search.
        edit->setText(QStringLiteral("1"));
        QCOMPARE(stock.codeBytes(), QByteArrayView("2317"));

        // Enter with nothing listed apologises and hands nothing over.
        picker.showWith(QStringLiteral("9"));
        QCOMPARE(rows(), 0);
        // Enter on an empty list only shows a message through the prompter: nothing is emitted and
        // the picker stays open until Escape.
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text, QStringLiteral("抱歉，您鍵入的資料可能有誤，無法提供查詢，請重新輸入"));
        QVERIFY(picker.isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
    }

    void managerAddsDeletesMovesAndRenames()
    {
        RecordingPrompter prompter;
        StockTable table;
        // The table must be started with its count, filled and marked loaded before the watch
        // lists can be refreshed against it.
        table.startTable(int(taiwanTable().size()));
        for (const STOCK_NAME& r : taiwanTable())
            table.append(r);
        table.markLoaded();
        WatchLists lists;
        lists.setGroup(0, big5("自選股一"), QList<QByteArray>{"2330", "2317"});
        QList<QByteArray> full;
        // Group 1 takes kWatchSlots codes that are not in the table, so every slot is used and
        // adding to it must be refused.
        for (int i = 0; i < kWatchSlots; ++i)
            full << "9" + QByteArray::number(100 + i);
        lists.setGroup(1, big5("滿的"), full);
        lists.refresh(table);

        TUserStockManager manager(Region::Taiwan, prompter);
        // The manager edits its own copy; editor().changedGroups(lists) later compares that copy
        // with these unchanged lists.
        manager.Load(table, lists);
        manager.show();
        auto* tree = manager.findChild<QTreeWidget*>("TreeViewUserStock");
        QCOMPARE(manager.selectedGroup(), 0);
        QCOMPARE(manager.selectedSlot(), 0);
        QCOMPARE(manager.findChild<QLabel*>("LabelManaging")->text(), QStringLiteral("管理中的項目為:自選股一"));
        QCOMPARE(tree->currentItem()->text(0), PrefixLetter(kKindListed) + QStringLiteral(" 2330 台積電"));

        // A digit typed in the tree opens the picker with it; the choice fills the first empty slot.
        QTest::keyClick(tree, Qt::Key_2);
        // The digit opens the manager's own picker with "2"; choosing 2454 fills slot 2, the first
        // empty slot after 2330 and 2317, and the selection moves there.
        TDlgUserSelectStock* picker = manager.picker();
        QVERIFY(picker->isVisible());
        auto* edit = picker->findChild<QLineEdit*>("EditInput");
        QCOMPARE(edit->text(), QStringLiteral("2"));
        QTest::keyClicks(edit, "454");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(manager.RecordsOf(0)[2].codeBytes(), QByteArrayView("2454"));
        QCOMPARE(manager.selectedSlot(), 2);
        QCOMPARE(tree->currentItem()->text(0), PrefixLetter(kKindListed) + QStringLiteral(" 2454 聯發科"));

        // A code already listed asks first; No changes nothing.
        manager.select(3, 0);
        // The answer is queued before the call because the prompter hands out queued answers in
        // order when a question is asked.
        prompter.answers << Answer::No;
        manager.addStock(taiwanTable()[0]);
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions[0].text,
                 QStringLiteral("您選的股票代號,目前已在 '自選股一' 項目自選股內,是否還是要增加?"));
        QVERIFY(manager.RecordsOf(3)[0].isEmptySlot());
        // A full group refuses.
        manager.select(1, 5);
        manager.addStock(taiwanTable()[3]);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY(prompter.messages[0].text.startsWith(QStringLiteral("本項自選股已滿")));
        // The declined duplicate and the refused add change nothing, so only group 0 counts as
        // changed.
        QCOMPARE(manager.editor().changedGroups(lists), QList<int>{0});

        // Move the first slot up (nothing), then down; then delete with confirmation.
        manager.select(0, 0);
        // Up on slot 0 does nothing; Down swaps slots 0 and 1, and the selection follows to slot
        // 1.
        manager.findChild<QToolButton*>("SpeedButtonUp")->click();
        QCOMPARE(manager.RecordsOf(0)[0].codeBytes(), QByteArrayView("2330"));
        manager.findChild<QToolButton*>("SpeedButtonDown")->click();
        QCOMPARE(manager.RecordsOf(0)[1].codeBytes(), QByteArrayView("2330"));
        QCOMPARE(manager.selectedSlot(), 1);
        // Delete asks first; the queued Yes empties the slot, which then shows as dashes.
        prompter.answers << Answer::Yes;
        QTest::keyClick(tree, Qt::Key_Delete);
        QVERIFY(manager.RecordsOf(0)[1].isEmptySlot());
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("--------"));
        // Delete on an empty slot asks nothing and shows a message instead.
        QTest::keyClick(tree, Qt::Key_Delete);   // now an empty slot
        QCOMPARE(prompter.messages.last().text, QStringLiteral("您未指定股票，請在左列項目內選擇。"));

        // Renaming refuses separators and keeps the old name.
        prompter.dialogHandlers << [](QDialog& dialog) {
            static_cast<QInputDialog&>(dialog).setTextValue(QStringLiteral("a;b"));
            return int(QDialog::Accepted);
        };
        prompter.dialogHandlers << [](QDialog& dialog) {
            static_cast<QInputDialog&>(dialog).setTextValue(QStringLiteral("半導體"));
            return int(QDialog::Accepted);
        };
        manager.renameGroup(4);
        QCOMPARE(manager.NameOf(4), QByteArray());
        manager.renameGroup(4);
        QCOMPARE(manager.NameOf(4), big5("半導體"));
        QCOMPARE(manager.editor().changedGroups(lists), (QList<int>{0, 4}));
    }

    void workspaceKeysAndTheMenuItemUseThePickerAndTheManager()
    {
        // The main window is built on a Taiwan-region Big5 configuration that uses the temporary
        // directory.
        AppConfig config = defaultAppConfig(brandVariantFor(VariantRow::RB), TextMode::Big5);
        config.region = Region::Taiwan;
        config.workDir = dir_.path();
        RecordingPrompter prompter;
        NullOpener opener;
        TerminalParts parts(config);
        TFormMainAP window(config, StartOptions{}, prompter, opener, parts.link, parts.session);
        window.show();
        // The watch-list section and the long table reply go to the session; QTRY_COMPARE waits
        // for the main window to create its one workspace window.
        parts.session.applyWatchListSection("3.0;0," + big5("自選股一") + ",2330;");
        parts.session.applyReply(ReplyType::StockTableLong, taiwanTableReply());
        QTRY_COMPARE(window.workspaceWindows().size(), 1);
        TFormClient* client = window.workspaceWindows().first();

        // A letter typed in the workspace opens the picker with it.
        Q_EMIT client->pickerRequested(QStringLiteral("L"));
        auto* picker = window.findChild<TDlgUserSelectStock*>();
        QVERIFY(picker && picker->isVisible());
        auto* edit = picker->findChild<QLineEdit*>("EditInput");
        QCOMPARE(edit->text(), QStringLiteral("L"));
        // "L" followed by "FK" lists 2454, and Return shows it in the workspace window.
        QTest::keyClicks(edit, "FK");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(client->currentStock() != nullptr);
        QCOMPARE(client->currentStock()->codeBytes(), QByteArrayView("2454"));

        // The menu item is built; Cancel leaves the lists as they were.
        QAction* item = window.action(MenuAction::UserStock);
        QVERIFY(item->isEnabled());
        QSignalSpy changed(&parts.session, &MarketSession::watchListsChanged);
        // The handler runs in place of the modal dialog. It edits group 0 and then rejects, so the
        // session's lists and watchListsChanged must stay untouched.
        prompter.dialogHandlers << [](QDialog& dialog) {
            auto& manager = static_cast<TUserStockManager&>(dialog);
            manager.select(0, 0);
            manager.addStock(taiwanStock("2317", "鴻海"));
            return int(QDialog::Rejected);
        };
        item->trigger();
        // The prompter records the class name of each modal dialog it is given.
        QCOMPARE(prompter.modalDialogs.last(), QStringLiteral("TUserStockManager"));
        QCOMPARE(changed.size(), 0);
        QVERIFY(parts.session.watchLists().group(0).slots[1].isEmptySlot());

        // OK takes over exactly the changed groups.
        prompter.dialogHandlers << [](QDialog& dialog) {
            auto& manager = static_cast<TUserStockManager&>(dialog);
            // Each showing starts again from the session's lists.
            if (!manager.RecordsOf(0)[1].isEmptySlot())
                return int(QDialog::Rejected);
            manager.select(2, 0);
            manager.addStock(taiwanStock("1101", "台泥"));
            return int(QDialog::Accepted);
        };
        item->trigger();
        // Accepting sends one watchListsChanged, and group 2 now holds 1101 in slot 0.
        QCOMPARE(changed.size(), 1);
        const WatchGroup& group = parts.session.watchLists().group(2);
        QCOMPARE(group.slots[0].codeBytes(), QByteArrayView("1101"));
        // Linked to the table's own record again (its name as the table holds it).
        QVERIFY(group.slots[0] == *parts.session.stockTable().FindStockByCode("1101"));
        // Group 0 still keeps 2330 in slot 0 after the accepted dialog.
        QCOMPARE(parts.session.watchLists().group(0).slots[0].codeBytes(), QByteArrayView("2330"));
    }
};

QTEST_MAIN(StockPickerTest)
#include "stock_picker_test.moc"
