#pragma once
// The stock picker's type-ahead: finds stocks by the start of their code, the
// end of their code (China region), a part of their name, or the phonetic
// initials of their name, one Latin letter per Chinese character.
//
// The candidates are prepared once (names decoded, spaces removed, the
// initials of every character looked up) so that each keystroke only compares
// prepared values; a table of several thousand stocks answers well within a
// keystroke.
#include "core/config/app_config.h"
#include "core/market/stock_name.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace qdx {

class StockPickerSearch {
public:
    // Typed texts longer than this are ignored.
    static constexpr int kMaxTypedLength = 15;

    explicit StockPickerSearch(Region region);

    Region region() const { return region_; }

    // Replaces the candidates with copies of records.
    void setCandidates(std::span<const STOCK_NAME> records);
    int candidateCount() const { return static_cast<int>(candidates_.size()); }

    // The matches in display order: the shortcut entries (China region), the
    // code-ending group sorted by code, the code-start group, the initials
    // group and the name group; each candidate is listed once, in the first
    // group it matches in the order initials, code ending, code start, name.
    // Nothing for a text longer than kMaxTypedLength (the previous answer
    // stands); an empty list when the text is empty after removing spaces.
    std::optional<std::vector<STOCK_NAME>> run(const QString& typed) const;

private:
    struct Candidate {
        STOCK_NAME record;
        QByteArray code;           // without the China prefix byte
        QString name;              // decoded, spaces removed
        QString upperName;
        // One entry per character of the name as stored: a single byte is
        // kept as itself in `byte`; a double-byte character has `letters`
        // (reading initials, bit n for 'A' + n) and `symbol` (a full-width
        // symbol of the code page, matched by '*').
        struct Unit {
            char byte = 0;
            bool doubleByte = false;
            bool symbol = false;
            uint32_t letters = 0;
        };
        std::vector<Unit> units;
    };

    Candidate prepare(const STOCK_NAME& record) const;
    bool matchesInitials(const Candidate& candidate, const QString& upper) const;

    Region region_;
    std::vector<Candidate> candidates_;
};

// The row text of a record: in the China region the market label of its
// prefix byte, the code without that byte and the name; in the Taiwan region
// the kind's letter, the code and the name. A shortcut entry shows its
// two-digit number as the code.
QString pickerRowText(const STOCK_NAME& record, Region region);

// Whether a two-byte character (lead byte first) is one of the code page's
// full-width symbols: GB2312 0x8080-0xB0A0, Big5 0xA140-0xA3E1.
bool isFullWidthSymbol(uint16_t character, Region region);

} // namespace qdx
