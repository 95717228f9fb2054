#include "core/quotes/quote_fields.h"

#include "core/text/text_mode.h"

#include <charconv>

namespace qdx {

namespace {

// One line of the field table, at the index equal to its field id. It holds the caption in both
// scripts and the kind that picks the field's format and colour rule.
struct FieldRow {
    const char* traditional;   // UTF-8; the blanks are part of the width
    const char* simplified;
    QuoteFieldKind kind;
};

using K = QuoteFieldKind;

// Order matters: each entry's position is its field id. The depth helpers below depend on the
// layout from 12 to 29, where each level's price is followed by its volume, bids first and then
// asks, with bid 1 at 9 and ask 1 at 10 kept out of that run.
const std::array<FieldRow, kQuoteFieldCount> kFields = {{
    {" 股票名稱", " 股票名称", K::Name},
    {"   現價  ", "   现价  ", K::Price},
    {"  漲跌  ", "  涨跌  ", K::Change},
    {" 現量 ", " 现量 ", K::Volume},
    {"  成交量 ", "  成交量 ", K::Volume},
    {"   最高  ", "   最高  ", K::Price},
    {"   最低  ", "   最低  ", K::Price},
    {"   開盤  ", "   开盘  ", K::Price},
    {"   昨收  ", "   昨收  ", K::Price},
    {" 買一價 ", " 买一价 ", K::Price},
    {" 賣一價 ", " 卖一价 ", K::Price},
    {"  總金額 ", "  总金额 ", K::Amount},
    {"買一量", "买一量", K::Volume},
    {" 買二價 ", " 买二价 ", K::Price},
    {"買二量", "买二量", K::Volume},
    {" 買三價 ", " 买三价 ", K::Price},
    {"買三量", "买三量", K::Volume},
    {" 買四價 ", " 买四价 ", K::Price},
    {"買四量", "买四量", K::Volume},
    {" 買五價 ", " 买五价 ", K::Price},
    {"買五量", "买五量", K::Volume},
    {"賣一量", "卖一量", K::Volume},
    {" 賣二價 ", " 卖二价 ", K::Price},
    {"賣二量", "卖二量", K::Volume},
    {" 賣三價 ", " 卖三价 ", K::Price},
    {"賣三量", "卖三量", K::Volume},
    {" 賣四價 ", " 卖四价 ", K::Price},
    {"賣四量", "卖四量", K::Volume},
    {" 賣五價 ", " 卖五价 ", K::Price},
    {"賣五量", "卖五量", K::Volume},
    {"未平倉", "未平仓", K::Volume},
    {"  均價", "  均价", K::Other},
    {"總買量", "总买量", K::Volume},
    {"總賣量", "总卖量", K::Volume},
    {"  漲停價 ", "  涨停价 ", K::Price},
    {"  跌停價 ", "  跌停价 ", K::Price},
    {"代  號", "代  号", K::Code},
}};

// The caption and width given for any id outside 0..36. Four blanks, so an unknown column still
// takes up space in the grid.
const QString kEmptyCaption = QStringLiteral("    ");

// Shared range check for ids 0..36. The lookups here and applyQuoteItem use it to reject ids from
// settings or callers.
bool isField(int field)
{
    return field >= 0 && field < kQuoteFieldCount;
}

// Counts each UTF-16 unit below 0x80 as 1 and any other unit as 2. For example, " 股票名稱" measures 1
// + 4 × 2 = 9.
int displayWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width;
}

} // namespace

QuoteFieldKind quoteFieldKind(int field)
{
    return isField(field) ? kFields[std::size_t(field)].kind : QuoteFieldKind::Other;
}

QString quoteCaption(int field)
{
    if (!isField(field))
        return kEmptyCaption;
    const FieldRow& row = kFields[std::size_t(field)];
    return textFor(row.traditional, row.simplified);
}

// For example, field 1 "   現價  " measures 3 + 2 × 2 + 2 = 9, so prices are right-aligned to 9
// characters. An unknown id measures 4.
int quoteFieldWidth(int field)
{
    // Both scripts share the spacing, so the Traditional text measures both.
    return isField(field) ? displayWidth(QString::fromUtf8(kFields[std::size_t(field)].traditional))
                          : int(kEmptyCaption.size());
}

// Level 1 is the separate id 9. Levels 2..5 step by 2 from 13, giving 13, 15, 17 and 19, which are
// the 買二價..買五價 rows. The volume, ask price and ask volume helpers work the same way from bases 14,
// 22 and 23, with level-1 ids 12, 10 and 21.
int bidPriceField(int level) { return level == 1 ? quote_field::Bid1 : 13 + 2 * (level - 2); }
int bidVolumeField(int level) { return level == 1 ? quote_field::BidVolume1 : 14 + 2 * (level - 2); }
int askPriceField(int level) { return level == 1 ? quote_field::Ask1 : 22 + 2 * (level - 2); }
int askVolumeField(int level) { return level == 1 ? quote_field::AskVolume1 : 23 + 2 * (level - 2); }

// Starts with column c showing field c for columns 0..35, so field 36 (the code) has no column
// until a setting places it.
QuoteColumnMap::QuoteColumnMap()
{
    for (int c = 0; c < kQuoteColumnCount; ++c)
        fields_[std::size_t(c)] = c;
}

int QuoteColumnMap::field(int column) const
{
    // Returns -1 for columns outside 0..35, so callers can tell an empty column apart from any
    // real id.
    return column >= 0 && column < kQuoteColumnCount ? fields_[std::size_t(column)] : -1;
}

// Starts at column 1, so column 0 always keeps the name. Every entry moves to the next column,
// even a rejected one. For example, "5,x,99,,7" sets column 1 to 5 and leaves columns 2, 3 and 4
// unchanged ("x" is not a number, 99 is above 36, the empty entry fails to parse). The "7" has no
// comma after it, so it is dropped.
void QuoteColumnMap::applyQuoteItem(QByteArrayView text)
{
    int column = 1;
    qsizetype start = 0;
    while (column < kQuoteColumnCount && start < text.size()) {
        qsizetype end = text.indexOf(',', start);
        if (end < 0)
            break;   // every id is followed by a comma; a trailing fragment is no entry
        const QByteArrayView item = text.sliced(start, end - start);
        int id = -1;
        // from_chars accepts a leading minus sign, so "-1" parses. The full-length check rejects
        // entries such as "5a", and isField rejects the negative id.
        const auto [ptr, error] = std::from_chars(item.data(), item.data() + item.size(), id);
        if (error == std::errc() && ptr == item.data() + item.size() && isField(id))
            fields_[std::size_t(column)] = id;
        ++column;
        start = end + 1;
    }
}

} // namespace qdx
