/*
 * Implements the code lookup rules twice: as a linear scan over the records, and as two hash
 * tables keyed by every query form that could match a record. Records are added in table order,
 * and each key keeps the first position that claims it, so findCode and findKindCode return the
 * record the scan would. Keys of the kind table begin with the kind's two low bytes, which keeps
 * the kinds apart. Stored values are position + 1, so a zero that operator[] has just inserted
 * marks an unclaimed key.
 */
#include "core/market/stock_code_index.h"

#include <algorithm>
#include <cstring>

namespace qdx {

namespace {

char foldCase(char c)
{
    // Only 'A'-'Z' change; high prefix bytes such as 0x90 pass through untouched.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The shared rule: minLength..maxLength query bytes; the first exactBytes
// compared exactly, a longer query must equal the whole text ignoring case.
bool matchesRule(QByteArrayView query, QByteArrayView text, qsizetype minLength,
                 qsizetype maxLength, qsizetype exactBytes)
{
    const qsizetype length = query.size();
    if (length < minLength || length > maxLength)
        return false;
    // A short query is a prefix match. For example, query "600" (3 bytes, at most 7) matches code
    // "600000".
    if (length <= exactBytes)
        return text.size() >= length && std::memcmp(text.data(), query.data(), length) == 0;
    // A long query must be exactly as long as the text. For example, "ABCDEFGhi" matches
    // "ABCDEFGHI": 7 bytes are exact and "hi" folds to "HI". It does not match "ABCDEFGHIJ".
    if (text.size() != length || std::memcmp(text.data(), query.data(), exactBytes) != 0)
        return false;
    for (qsizetype i = exactBytes; i < length; ++i)
        if (foldCase(text[i]) != foldCase(query[i]))
            return false;
    return true;
}

// Key of a query: the bytes as they are up to exactBytes, folded after.
StockCodeIndex::Key keyOf(QByteArrayView lead, QByteArrayView text, qsizetype exactBytes)
{
    StockCodeIndex::Key key;
    qsizetype n = 0;
    for (char c : lead)
        key.bytes[n++] = c;
    for (qsizetype i = 0; i < text.size(); ++i)
        key.bytes[n++] = i < exactBytes ? text[i] : foldCase(text[i]);
    // Keys are at most 2 + 8 = 10 bytes, so index 15 is free. The length stored there keeps keys
    // of different lengths apart.
    key.bytes.back() = static_cast<char>(n);
    return key;
}

void claim(QHash<StockCodeIndex::Key, int>& hash, const StockCodeIndex::Key& key, int position)
{
    // Only the first claimant replaces the zero that operator[] inserts, so later records never
    // take over a key.
    int& slot = hash[key];
    if (slot == 0)
        slot = position + 1;
}

// Registers every key a matching query can have.
void addKeys(QHash<StockCodeIndex::Key, int>& hash, QByteArrayView lead, QByteArrayView text,
             qsizetype minLength, qsizetype maxLength, qsizetype exactBytes, int position)
{
    const qsizetype shortest = minLength;
    const qsizetype longestPrefix = std::min(text.size(), exactBytes);
    // Each prefix a short query can be, from minLength up to the text's length or exactBytes.
    // These keys are unfolded, since those bytes compare exactly.
    for (qsizetype length = shortest; length <= longestPrefix; ++length)
        claim(hash, keyOf(lead, text.first(length), exactBytes), position);
    // The whole text is a long-query key only when it is longer than exactBytes and no longer than
    // maxLength. Its tail is folded just as keyOf folds a query's tail.
    if (text.size() > exactBytes && text.size() <= maxLength)
        claim(hash, keyOf(lead, text, exactBytes), position);
}

int lookup(const QHash<StockCodeIndex::Key, int>& hash, const StockCodeIndex::Key& key)
{
    const auto it = hash.constFind(key);
    return it == hash.cend() ? -1 : it.value() - 1;
}

QByteArrayView kindLead(int kind, std::array<char, 2>& storage)
{
    // Only 16 bits of kind are used. findKindCode rejects larger kinds, so two kinds never share a
    // lead.
    storage[0] = static_cast<char>(kind & 0xFF);
    storage[1] = static_cast<char>((kind >> 8) & 0xFF);
    return QByteArrayView(storage.data(), 2);
}

} // namespace

bool codeMatches(QByteArrayView query, QByteArrayView code)
{
    return matchesRule(query, code, kMinCodeQuery, kMaxCodeQuery, kExactCodeBytes);
}

bool rawCodeMatches(QByteArrayView query, QByteArrayView rawCode)
{
    return matchesRule(query, rawCode, kMinRawCodeQuery, kMaxRawCodeQuery, kExactRawCodeBytes);
}

int scanForCode(std::span<const STOCK_NAME> records, QByteArrayView code)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (codeMatches(code, records[i].codeBytes()))
            return static_cast<int>(i);
    return -1;
}

int scanForKindCode(std::span<const STOCK_NAME> records, int kind, QByteArrayView rawCode)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].kind == kind && rawCodeMatches(rawCode, records[i].rawCodeBytes()))
            return static_cast<int>(i);
    return -1;
}

void StockCodeIndex::clear()
{
    byCode_.clear();
    byKindCode_.clear();
}

void StockCodeIndex::reserve(qsizetype records)
{
    // About five prefixes per code.
    byCode_.reserve(records * 5);
    byKindCode_.reserve(records * 5);
}

void StockCodeIndex::add(const STOCK_NAME& record, int position)
{
    addKeys(byCode_, {}, record.codeBytes(), kMinCodeQuery, kMaxCodeQuery, kExactCodeBytes, position);
    const QByteArrayView raw = record.rawCodeBytes();
    // A record with an empty raw code can be found by code only.
    if (!raw.isEmpty()) {
        std::array<char, 2> lead;
        addKeys(byKindCode_, kindLead(record.kind, lead), raw, kMinRawCodeQuery, kMaxRawCodeQuery,
                kExactRawCodeBytes, position);
    }
}

void StockCodeIndex::rebuild(std::span<const STOCK_NAME> records)
{
    clear();
    reserve(static_cast<qsizetype>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        add(records[i], static_cast<int>(i));
}

int StockCodeIndex::findCode(QByteArrayView code) const
{
    // Besides matching nothing, an out-of-range length would let keyOf write past the 16-byte key.
    if (code.size() < kMinCodeQuery || code.size() > kMaxCodeQuery)
        return -1;
    return lookup(byCode_, keyOf({}, code, kExactCodeBytes));
}

int StockCodeIndex::findKindCode(int kind, QByteArrayView rawCode) const
{
    if (kind < 0 || kind > 0xFFFF || rawCode.size() < kMinRawCodeQuery
        || rawCode.size() > kMaxRawCodeQuery)
        return -1;
    std::array<char, 2> lead;
    return lookup(byKindCode_, keyOf(kindLead(kind, lead), rawCode, kExactRawCodeBytes));
}

size_t qHash(const StockCodeIndex::Key& key, size_t seed) noexcept
{
    // All 16 bytes are hashed. Unused bytes stay zero from Key's initialiser, so equal keys hash
    // equally.
    return qHashBits(key.bytes.data(), key.bytes.size(), seed);
}

} // namespace qdx
