/*
 * Parses the synthesis and per-contract coefficient tables into typed rows, and maps contract
 * codes to slots. Both parsers share readRows, which reads the count and passes each record to
 * parseRow. The contract parser first takes off the contract field.
 */
#include "core/files/futures_tables.h"

#include "core/text/list_text.h"

namespace qdx {

namespace {

constexpr qsizetype kSynthesisFields = 13;
constexpr qsizetype kContractFields = 14;

std::optional<FuturesRow> parseRow(QByteArrayView record, bool contractRow)
{
    const QList<QByteArrayView> f = splitListFields(record);
    // A row needs 13 fields for the synthesis table and 14 for a contract table. Any extra fields
    // are ignored.
    if (f.size() < (contractRow ? kContractFields : kSynthesisFields))
        return std::nullopt;
    std::array<qint32, 5> integers{};
    for (size_t i = 0; i < integers.size(); ++i) {
        // Fields 0-4 are integers and fields 7-10 are decimals. One value that does not parse
        // drops the whole row.
        const auto value = parseListInt(f[static_cast<qsizetype>(i)]);
        if (!value)
            return std::nullopt;
        integers[i] = *value;
    }
    std::array<double, 4> energies{};
    for (size_t i = 0; i < energies.size(); ++i) {
        const auto value = parseListDecimal(f[7 + static_cast<qsizetype>(i)]);
        if (!value)
            return std::nullopt;
        energies[i] = *value;
    }
    FuturesRow row;
    row.time = integers[0];
    row.weight1 = integers[1];
    row.weight2 = integers[2];
    row.composite = integers[3];
    row.overRiseFall = integers[4];
    row.priceText1 = listText(f[5], kFuturesShortTextMaxBytes);
    row.priceText2 = listText(f[6], kFuturesShortTextMaxBytes);
    row.retailEnergy = energies[0];
    row.solidEnergy = energies[1];
    row.largeEnergy = energies[2];
    row.mainEnergy = energies[3];
    row.volumeText = listText(f[11], kFuturesShortTextMaxBytes);
    row.compositeText = listText(f[12], kFuturesCompositeTextMaxBytes);
    // Field 13 is read only for contract rows, whose minimum field count guarantees that it
    // exists.
    if (contractRow)
        row.signalText = listText(f[13], kFuturesSignalTextMaxBytes);
    return row;
}

// "count;row;row;..." after any contract prefix.
bool readRows(QByteArrayView text, bool contractRows, FuturesTable& table)
{
    const qsizetype countEnd = text.indexOf(';');
    const auto count = parseListInt(countEnd < 0 ? text : text.first(countEnd));
    if (!count || *count < 0)
        return false;
    // A bare count such as "5" with no ';' is a valid table with no rows.
    if (countEnd < 0)
        return true;
    const QList<QByteArrayView> records = splitListRecords(text.sliced(countEnd + 1));
    // Example: "3;r1;r2;" reads two rows. A dropped row is not replaced by a later record, so
    // fewer rows than the count may remain.
    const qsizetype wanted = std::min<qsizetype>({*count, kFuturesMaxRows, records.size()});
    table.rows.reserve(wanted);
    for (qsizetype i = 0; i < wanted; ++i) {
        if (auto row = parseRow(records[i], contractRows))
            table.rows.append(std::move(*row));
    }
    return true;
}

} // namespace

// A synthesis payload starts directly with the count, as in "2;row;row;".
std::optional<FuturesTable> parseFuturesSynthesis(QByteArrayView payload)
{
    FuturesTable table;
    if (!readRows(payload, false, table))
        return std::nullopt;
    return table;
}

std::optional<FuturesTable> parseFuturesContract(QByteArrayView payload)
{
    const qsizetype contractEnd = payload.indexOf(';');
    // A payload with no ';', or whose contract fails isListCode, yields nothing.
    if (contractEnd < 0 || !isListCode(payload.first(contractEnd)))
        return std::nullopt;
    FuturesTable table;
    table.contract = payload.first(contractEnd).toByteArray();
    if (!readRows(payload.sliced(contractEnd + 1), true, table))
        return std::nullopt;
    return table;
}

std::optional<int> futuresSlotForContract(QByteArrayView contract)
{
    // The code is upper-cased first, so "a004" gives slot 2.
    const QByteArray upper = contract.toByteArray().toUpper();
    if (upper == "0000")
        return 0;
    for (size_t i = 0; i < kFuturesContracts.size(); ++i) {
        if (upper == kFuturesContracts[i])
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

} // namespace qdx
