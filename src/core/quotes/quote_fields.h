#pragma once
// The quote fields of the quote board: ids 0..36, each with a caption whose
// blanks set its column's width, a kind that picks its format and colour
// rule, and the column map that says which field each of the 36 columns
// shows.
#include <QByteArrayView>
#include <QString>
#include <array>

namespace qdx {

inline constexpr int kQuoteFieldCount = 37;    // ids 0..36
inline constexpr int kQuoteColumnCount = 36;

// Field ids that carry a rule of their own.
namespace quote_field {
inline constexpr int Name = 0;
inline constexpr int Last = 1;
inline constexpr int Change = 2;
inline constexpr int LastVolume = 3;
inline constexpr int Volume = 4;
inline constexpr int High = 5;
inline constexpr int Low = 6;
inline constexpr int Open = 7;
inline constexpr int PrevClose = 8;
inline constexpr int Bid1 = 9;
inline constexpr int Ask1 = 10;
inline constexpr int Amount = 11;
inline constexpr int BidVolume1 = 12;
inline constexpr int AskVolume1 = 21;
inline constexpr int OpenInterest = 30;
inline constexpr int Average = 31;
inline constexpr int LimitUp = 34;
inline constexpr int LimitDown = 35;
inline constexpr int Code = 36;
} // namespace quote_field

enum class QuoteFieldKind { Name, Price, Change, Volume, Amount, Other, Code };

QuoteFieldKind quoteFieldKind(int field);

// The caption in the current text mode (Big5 texts or their GB twins, same
// spacing). Ids outside 0..36 give the blank caption of an empty column.
QString quoteCaption(int field);

// Character width of a caption as a fixed-pitch grid counts it:
// one per ASCII character, two per CJK character. It is the width numbers
// of that field are right-aligned to.
int quoteFieldWidth(int field);

// Bid price k (1..5) and the other depth fields.
int bidPriceField(int level);
int bidVolumeField(int level);
int askPriceField(int level);
int askVolumeField(int level);

// Which field each column shows. Column 0 always shows the name; the
// identity map shows field c in column c, so the code (36) appears only
// when chosen.
class QuoteColumnMap {
public:
    QuoteColumnMap();

    int field(int column) const;   // -1 for a column outside 0..35

    // Applies the QuoteItem setting: decimal ids each followed by a comma,
    // for columns 1..35 in order. An id outside 0..36 (negative, too large,
    // not a number) leaves that column's id unchanged; entries past column
    // 35 are ignored.
    void applyQuoteItem(QByteArrayView text);

private:
    std::array<int, kQuoteColumnCount> fields_{};
};

} // namespace qdx
