/*
 * Builds the menu trees for the stock name list's class choices. For the China region,
 * chinaClassGroupMenu turns the server's general and detailed industry lists into four board
 * submenus, each holding the same group submenus. Their leaves carry tags packed by classGroupTag,
 * which stocksOfBoardTag later unpacks. For the Taiwan region, taiwanCategoryMenu makes a flat
 * list of one all-items entry and the twenty fixed categories for one market kind. Captions go
 * through textFor, which picks the traditional or simplified text of each pair.
 */
#include "core/namelist/class_menus.h"

#include "core/market/industry_groups.h"
#include "core/market/stock_kind.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <algorithm>
#include <iterator>

namespace qdx {

namespace {

struct Caption {
    const char* traditional;
    const char* simplified;
};

// Indexed by board number minus one, so the order must match the board numbers of classGroupTag.
constexpr Caption kBoards[kClassBoardCount] = {
    {"上證 A 股", "上证 A 股"}, {"深證 A 股", "深证 A 股"}, {"上證 B 股", "上证 B 股"}, {"深證 B 股", "深证 B 股"}};

// The exchange's industry categories 1 to 20, as the server numbers them.
constexpr Caption kTaiwanCategories[] = {
    {"水泥", "水泥"},         {"食品", "食品"},         {"塑膠", "塑胶"},     {"紡織纖維", "纺织纤维"},
    {"電機機械", "电机机械"}, {"電器電纜", "电器电缆"}, {"化學生技", "化学生技"}, {"玻璃陶瓷", "玻璃陶瓷"},
    {"造紙", "造纸"},         {"鋼鐵", "钢铁"},         {"橡膠", "橡胶"},     {"汽車", "汽车"},
    {"電子", "电子"},         {"建材營造", "建材营造"}, {"航運", "航运"},     {"觀光", "观光"},
    {"金融保險", "金融保险"}, {"貿易百貨", "贸易百货"}, {"綜合", "综合"},     {"其他", "其他"},
};

QString decodedName(const IndustryClass& entry)
{
    // The lists come in the China region's code page.
    return decodeCodePage(entry.name, CodePage::Gb2312).trimmed();
}

} // namespace

int classGroupTag(int board, int classGroupNo, int classNo)
{
    // Each part is masked to its field, so a value too wide wraps instead of spilling into the
    // next field: board 2, group 3, class 5 gives 0x20305 (131845), while group 256 would become
    // 0.
    return (board & 0xF) << 16 | (classGroupNo & 0xFF) << 8 | (classNo & 0xFF);
}

std::vector<ClassMenuItem> chinaClassGroupMenu(const ClassLists& lists)
{
    std::vector<ClassMenuItem> boards;
    if (lists.general.isEmpty())
        return boards;
    QList<QByteArray> classTexts;
    QList<QByteArray> groupTexts;
    for (const IndustryClass& entry : lists.detailed)
        classTexts << entry.code;
    for (const IndustryClass& entry : lists.general)
        groupTexts << entry.code;
    // The tag holds group and class numbers in a byte each.
    const int groups = std::min<int>(int(lists.general.size()), 0xFF);
    const int classes = std::min<int>(int(lists.detailed.size()), 0xFF);
    for (int board = 1; board <= kClassBoardCount; ++board) {
        ClassMenuItem boardItem{textFor(kBoards[board - 1].traditional, kBoards[board - 1].simplified), 0, {}};
        // Group and class numbers are 1-based positions in the lists. A group whose decoded name
        // is empty gets no submenu, so its classes are not offered either.
        for (int group = 1; group <= groups; ++group) {
            const QString name = decodedName(lists.general[group - 1]);
            if (name.isEmpty())
                continue;
            ClassMenuItem groupItem{name, 0, {}};
            // Every group starts with its whole-group leaf (class 0), so a named group with no
            // classes still has one entry.
            groupItem.children.push_back({textFor("全部%1", "全部%1").arg(name), classGroupTag(board, group, 0), {}});
            for (int classNo = 1; classNo <= classes; ++classNo) {
                if (classGroupOf(classNo, classTexts, groupTexts) != group)
                    continue;
                const QString className = decodedName(lists.detailed[classNo - 1]);
                if (!className.isEmpty())
                    groupItem.children.push_back({className, classGroupTag(board, group, classNo), {}});
            }
            boardItem.children.push_back(std::move(groupItem));
        }
        boards.push_back(std::move(boardItem));
    }
    return boards;
}

std::vector<ClassMenuItem> taiwanCategoryMenu(int kind)
{
    const QString market = kind == kKindOverTheCounter ? textFor("櫃檯", "柜台") : textFor("上市", "上市");
    std::vector<ClassMenuItem> items;
    items.push_back({textFor("全部", "全部") + QLatin1Char('-') + market, -1, {}});
    for (int category = 1; category <= int(std::size(kTaiwanCategories)); ++category) {
        const Caption& caption = kTaiwanCategories[category - 1];
        items.push_back({textFor(caption.traditional, caption.simplified) + QLatin1Char('-') + market, category, {}});
    }
    return items;
}

} // namespace qdx
