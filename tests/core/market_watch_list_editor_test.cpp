// The watch-list manager's working copy and the command-25 text it sends.
#include "core/market/watch_group_request.h"
#include "core/market/watch_list_editor.h"
#include "core/link/request_reader.h"
#include "market_test_support.h"

#include <gtest/gtest.h>

using namespace qdx;
using namespace qdx::market_test;

namespace {

// Group 0 "自選股一" with 2330, 2317; group 1 full (20 stocks); the rest unnamed and empty.
WatchLists sampleLists()
{
    WatchLists lists;
    const QList<QByteArray> first = {"2330", "2317"};
    lists.setGroup(0, big5("自選股一"), first);
    QList<QByteArray> full;
    // Group 1 gets kWatchSlots codes counting up from "1110", so it has no empty slot.
    for (int i = 0; i < kWatchSlots; ++i)
        full << "11" + QByteArray::number(10 + i);
    lists.setGroup(1, "full", full);
    return lists;
}

// Returns a slot's code as std::string so that a failed comparison prints it.
std::string slotCode(const WatchListEditor& editor, int group, int slot)
{
    const QByteArrayView code = editor.group(group).slots[std::size_t(slot)].codeBytes();
    return std::string(code.data(), std::size_t(code.size()));
}

} // namespace

TEST(WatchListEditor, AddRefusesFullGroupsAndFlagsDuplicates)
{
    const WatchLists lists = sampleLists();
    WatchListEditor editor;
    // changedGroups later compares the editor's groups with the lists it is given, group by group.
    editor.load(lists);

    using C = WatchListEditor::AddCheck;
    EXPECT_EQ(editor.checkAdd(1, record("2454")).check, C::Full);
    EXPECT_EQ(editor.add(1, record("2454")), -1);
    // Empty codes, all-dash codes, "-1" and group 10 all come back as Ignored.
    EXPECT_EQ(editor.checkAdd(2, record("")).check, C::Ignored);
    EXPECT_EQ(editor.checkAdd(2, record("------")).check, C::Ignored);
    EXPECT_EQ(editor.checkAdd(2, record("-1")).check, C::Ignored);
    EXPECT_EQ(editor.checkAdd(10, record("2454")).check, C::Ignored);
    // Duplicates are looked for across groups: 2317 is in group 0 while the add targets group 2,
    // and duplicateGroup names the group that holds it.
    const auto duplicate = editor.checkAdd(2, record("2317"));
    EXPECT_EQ(duplicate.check, C::Duplicate);
    EXPECT_EQ(duplicate.duplicateGroup, 0);
    EXPECT_TRUE(editor.changedGroups(lists).isEmpty());   // asking changes nothing

    EXPECT_EQ(editor.checkAdd(0, record("2454")).check, C::Ok);
    // add returns the slot it used: group 0 holds two codes, so 2454 goes into slot 2.
    EXPECT_EQ(editor.add(0, record("2454")), 2);
    EXPECT_EQ(slotCode(editor, 0, 2), "2454");
    EXPECT_EQ(editor.changedGroups(lists), QList<int>{0});
}

TEST(WatchListEditor, RemoveAndMoveStayInsideTheGroup)
{
    const WatchLists lists = sampleLists();
    WatchListEditor editor;
    editor.load(lists);

    // move returns the slot the selection ends in. A move past either end returns the same slot
    // and marks nothing as changed.
    EXPECT_EQ(editor.move(0, 0, -1), 0);   // first slot up: nothing
    EXPECT_TRUE(editor.changedGroups(lists).isEmpty());
    EXPECT_EQ(editor.move(0, 0, +1), 1);
    EXPECT_EQ(slotCode(editor, 0, 0), "2317");
    EXPECT_EQ(slotCode(editor, 0, 1), "2330");
    EXPECT_EQ(editor.move(1, 19, +1), 19);  // last slot down: nothing
    EXPECT_EQ(editor.move(0, -1, +1), -1);  // no slot selected
    EXPECT_EQ(editor.changedGroups(lists), QList<int>{0});

    // remove fails on an empty slot, and a removal leaves an empty slot in place rather than
    // shifting the codes after it.
    EXPECT_FALSE(editor.remove(0, 5));      // an empty slot
    EXPECT_TRUE(editor.remove(1, 3));
    EXPECT_TRUE(editor.group(1).slots[3].isEmptySlot());
    EXPECT_EQ(editor.changedGroups(lists), (QList<int>{0, 1}));

    // Moving an empty slot over another empty slot is no change at all.
    WatchListEditor quiet;
    quiet.load(lists);
    // changedGroups compares content, not edits. Removing 2317, moving the empty slot, then adding
    // 2317 back into the first empty slot (1) restores group 0 exactly.
    EXPECT_TRUE(quiet.remove(0, 1));
    EXPECT_EQ(quiet.move(0, 1, +1), 2);
    EXPECT_EQ(quiet.add(0, record("2317")), 1);
    EXPECT_TRUE(quiet.changedGroups(lists).isEmpty());
}

TEST(WatchListEditor, RenameRefusesSeparatorsAndCutsOnACharacterBoundary)
{
    const WatchLists lists = sampleLists();
    WatchListEditor editor;
    editor.load(lists);
    using R = WatchListEditor::RenameResult;
    // Names containing ';', ',' or a tab are refused and leave the group unchanged.
    for (const char* bad : {"a;b", "a,b", "tab\there", "1;x;2330,"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(editor.rename(3, QString::fromUtf8(bad), Region::Taiwan), R::Refused);
    }
    EXPECT_TRUE(editor.changedGroups(lists).isEmpty());

    // Thirteen two-byte characters are 26 bytes: eleven fit in 23.
    EXPECT_EQ(editor.rename(3, QStringLiteral("長期投資電子股與金融股精選"), Region::Taiwan), R::Renamed);
    // The region picks the code page, Big5 for Taiwan and GB2312 for China, and the cut falls only
    // between whole characters.
    EXPECT_EQ(editor.group(3).name, big5("長期投資電子股與金融股"));
    EXPECT_EQ(editor.rename(4, QStringLiteral("半导体"), Region::China), R::Renamed);
    EXPECT_EQ(editor.group(4).name, gb("半导体"));
    EXPECT_EQ(editor.changedGroups(lists), (QList<int>{3, 4}));

    // A long name from the server is kept whole until renamed.
    WatchLists longName;
    longName.setGroup(0, QByteArray(40, 'n'), QList<QByteArray>{"2330"});
    WatchListEditor keep;
    keep.load(longName);
    keep.add(0, record("2317"));
    // Adding a code does not shorten the 40-byte name; the limit is applied only when the group is
    // renamed.
    EXPECT_EQ(keep.group(0).name, QByteArray(40, 'n'));
}

TEST(WatchGroupRequest, PayloadListsFilledSlotsAndReadsBack)
{
    std::array<STOCK_NAME, kWatchSlots> slots;
    slots.fill(STOCK_NAME::emptySlot());
    // The payload is index;name;codes; with the codes joined by commas. An all-empty group gives
    // nothing between the last two separators.
    EXPECT_EQ(watchGroupPayload(4, "empty", slots), QByteArray("4;empty;;"));
    slots[0] = record("2330");
    slots[3] = record("2317");
    slots[5] = STOCK_NAME{};
    // Only slots with codes are listed, so the default record in slot 5 and the empty slots add
    // nothing.
    EXPECT_EQ(watchGroupPayload(9, big5("電子"), slots), "9;" + big5("電子") + ";2330,2317;");
    // An index of 10, or a name holding ';' or ',', produces no payload.
    EXPECT_FALSE(watchGroupPayload(10, "x", slots));
    EXPECT_FALSE(watchGroupPayload(0, "a;b", slots));
    EXPECT_FALSE(watchGroupPayload(0, "a,b", slots));

    // The frame is a text request 25 the server's reader takes whole.
    const std::optional<QByteArray> frame = watchGroupRequest(9, big5("電子"), slots);
    ASSERT_TRUE(frame);
    // Feeding the frame to RequestReader checks that it decodes as exactly one command-25 request
    // whose payload parses back to the same group.
    RequestReader reader;
    std::vector<Request> requests;
    reader.feed(*frame, requests);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, 25);
    const auto update = parseWatchGroupPayload(requests[0].payload);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->index, 9);
    EXPECT_EQ(update->name, big5("電子"));
    EXPECT_EQ(update->codes, (QList<QByteArray>{"2330", "2317"}));
}

TEST(WatchGroupRequest, MalformedPayloadsAreRefused)
{
    struct Case { QByteArray payload; bool ok; int codes; };
    // twenty holds twenty codes "1" joined by commas. The cases show that empty entries are
    // dropped and duplicates allowed. A twenty-first code, a 16-byte code, a 256-byte name, a
    // control byte, a path-like code or eighty empty entries make the whole payload refused.
    const QByteArray twenty = QByteArray("1,").repeated(20).chopped(1);
    const Case cases[] = {
        {"3;name;;", true, 0},
        {"3;name;2330,,2317,;", true, 2},
        {"3;;2330;", true, 1},
        {"3;name;2330", false, 0},         // no closing ';'
        {"3;name", false, 0},
        {";name;2330;", false, 0},
        {"10;name;2330;", false, 0},
        {"-1;name;2330;", false, 0},
        {"x;name;2330;", false, 0},
        {"3;na,me;2330;", false, 0},
        {"3;name;" + QByteArray(16, '1') + ";", false, 0},
        {"3;name;" + twenty + ";", true, 20},
        {"3;name;" + twenty + ",2;", false, 0},
        {"3;" + QByteArray(256, 'n') + ";2330;", false, 0},
        {"3;name;23\x07" "0;", false, 0},
        {"3;name;../x;", false, 0},
        {"3;name;" + QByteArray(",").repeated(80) + "2330;", false, 0},
        {"3;name;\x91" "cu2407;", true, 1},   // a China futures code with its prefix byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        const auto update = parseWatchGroupPayload(c.payload);
        EXPECT_EQ(update.has_value(), c.ok);
        if (update)
            EXPECT_EQ(update->codes.size(), c.codes);
    }
}
