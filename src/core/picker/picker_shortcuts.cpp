/*
 * Builds the fixed list of two-digit picker shortcut records once, from a table of code and name
 * texts, and answers which entries match what the user typed. Each record gets only a raw code and
 * a GB2312-encoded name, so its stock code stays empty. isPickerShortcut uses that empty code to
 * tell these records from real stocks.
 */
#include "core/picker/picker_shortcuts.h"

#include "core/text/code_page.h"

#include <vector>

namespace qdx {

namespace {

struct ShortcutText {
    const char* code;
    const char* name;
};

// Kept in ascending code order, which shortcutsFor and pickerShortcuts pass on unchanged.
constexpr ShortcutText kShortcuts[] = {
    {"20", "农林牧渔业"}, {"21", "采掘业"}, {"22", "食品、饮料"}, {"23", "纺织、服装、皮毛"},
    {"24", "木材、家具"}, {"25", "造纸、印刷"}, {"26", "石油、化学、塑胶、塑料"}, {"27", "电子"},
    {"28", "金属、非金属"}, {"29", "机械、设备、仪表"}, {"30", "医药、生物制品"}, {"31", "其他制造业"},
    {"32", "电力、煤气及水的生产和供应业"}, {"33", "建筑业"}, {"34", "交通运输、仓储业"},
    {"35", "信息技术业"}, {"36", "批发和零售贸易"}, {"37", "金融、保险业"}, {"38", "房地产业"},
    {"39", "社会服务业"}, {"40", "传播与文化产业"}, {"41", "综合类"},
    // "50" is the tenth list, "51"-"59" the first nine.
    {"50", "自选股组10"}, {"51", "自选股组1"}, {"52", "自选股组2"}, {"53", "自选股组3"},
    {"54", "自选股组4"}, {"55", "自选股组5"}, {"56", "自选股组6"}, {"57", "自选股组7"},
    {"58", "自选股组8"}, {"59", "自选股组9"},
    {"60", "国际重要外汇"}, {"61", "国际重要指数"}, {"62", "国际贵金属"},
    {"70", "最佳参考买进"}, {"71", "参考买进"}, {"72", "参考卖出"}, {"73", "可能头部"},
    {"74", "可能底部"}, {"75", "可能超涨"}, {"76", "可能超跌"}, {"77", "可能持续多方"},
    {"78", "可能持续空方"},
    {"80", "沪A股量能排名"}, {"81", "沪A股震幅排名"}, {"82", "沪A股涨幅排名"}, {"83", "沪A股跌幅排名"},
    {"84", "深A股量能排名"}, {"85", "深A股震幅排名"}, {"86", "深A股涨幅排名"}, {"87", "深A股跌幅排名"},
    {"88", "沪B股量能排名"}, {"89", "深B股量能排名"},
};

std::vector<STOCK_NAME> buildShortcuts()
{
    std::vector<STOCK_NAME> records;
    for (const ShortcutText& text : kShortcuts) {
        STOCK_NAME record;
        record.setRawCode(text.code);
        // Names are encoded into GB2312 bytes, the form a record's name is stored in.
        record.setName(encodeCodePage(QString::fromUtf8(text.name), CodePage::Gb2312));
        records.push_back(record);
    }
    return records;
}

} // namespace

std::span<const STOCK_NAME> pickerShortcuts()
{
    // Built on first call and held for the program's life; the returned span stays valid because
    // the vector is a function-local static.
    static const std::vector<STOCK_NAME> records = buildShortcuts();
    return records;
}

std::vector<STOCK_NAME> shortcutsFor(QStringView typed)
{
    std::vector<STOCK_NAME> listed;
    // Only one or two characters starting with '2'..'8' can name an entry; "1", "9" or three
    // characters list nothing.
    if (typed.isEmpty() || typed.size() > 2 || typed[0] < u'2' || typed[0] > u'8')
        return listed;
    const QByteArray key = typed.toLatin1();
    for (const STOCK_NAME& record : pickerShortcuts()) {
        const QByteArrayView code = record.rawCodeBytes();
        // One character lists by prefix, so "5" gives "50" through "59"; two characters must equal
        // a code exactly.
        if (key.size() == 1 ? code.startsWith(key) : code == key)
            listed.push_back(record);
    }
    return listed;
}

bool isPickerShortcut(const STOCK_NAME& record)
{
    // A real stock has a non-empty code; shortcut records set only the raw code, which is two
    // bytes long.
    return record.codeBytes().isEmpty() && record.rawCodeBytes().size() == 2;
}

} // namespace qdx
