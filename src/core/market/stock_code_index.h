#pragma once
// The lookup rules of the stock table and a hash index that answers them in
// constant time.
//
// By code (queries of 3 to 9 bytes): a query of up to 7 bytes matches the
// first record, in table order, whose code begins with it; a query of 8 or 9
// bytes matches a code of the same length whose first 7 bytes are equal and
// whose rest is equal ignoring ASCII letter case.
// By kind and raw code (queries of 2 to 8 bytes, records of that kind only):
// the same with 6 bytes compared exactly.
//
// The index keeps, for every prefix a short query can be, the first record
// that has it, and for every long code its case-folded form, so a lookup
// returns exactly the record the scan in table order would.
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <QHash>
#include <array>
#include <span>

namespace qdx {

inline constexpr int kMinCodeQuery = 3;
inline constexpr int kMaxCodeQuery = 9;
inline constexpr int kExactCodeBytes = 7;
inline constexpr int kMinRawCodeQuery = 2;
inline constexpr int kMaxRawCodeQuery = 8;
inline constexpr int kExactRawCodeBytes = 6;

bool codeMatches(QByteArrayView query, QByteArrayView code);
bool rawCodeMatches(QByteArrayView query, QByteArrayView rawCode);

// The rules as a walk over the records: the reference the index must agree
// with, and the baseline it is measured against.
int scanForCode(std::span<const STOCK_NAME> records, QByteArrayView code);
int scanForKindCode(std::span<const STOCK_NAME> records, int kind, QByteArrayView rawCode);

class StockCodeIndex {
public:
    void clear();
    void reserve(qsizetype records);
    // Records must be added in table order: the first record to claim a key keeps it.
    void add(const STOCK_NAME& record, int position);
    void rebuild(std::span<const STOCK_NAME> records);

    // Position of the matching record, or -1.
    int findCode(QByteArrayView code) const;
    int findKindCode(int kind, QByteArrayView rawCode) const;

    // Fixed-size key: up to 10 bytes of text, the length in the last byte.
    struct Key {
        std::array<char, 16> bytes{};
        friend bool operator==(const Key&, const Key&) = default;
    };

private:
    QHash<Key, int> byCode_;       // position + 1
    QHash<Key, int> byKindCode_;   // position + 1
};

size_t qHash(const StockCodeIndex::Key& key, size_t seed = 0) noexcept;

} // namespace qdx
