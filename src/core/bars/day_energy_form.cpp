/*
 * Writes the energy and inventory figures of the day energy list onto bars already in the series,
 * item k onto bar k. applyDayEnergyList checks the code against the series header and parses items
 * up to the number of bars. The items are applied only when none is malformed. Empty items, and
 * fields missing from the end of an item, leave bar values as they were.
 */
#include "core/bars/day_energy_form.h"

#include "core/bars/day_form_fields.h"
#include "core/codec/byte_reader.h"

#include <optional>
#include <vector>

namespace qdx {

namespace {

// An empty item (";;", or the piece after a final ';') carries nothing and
// leaves its bar as it was.
struct EnergyItem {
    // An optional is set only when its field was present, which is how a short item leaves the
    // rest alone.
    std::optional<int32_t> energies[4];
    std::optional<double> values[4];   // invEnergy, invAverage, invTrend, mainRatio
    // Fields are read in order, so an item without the first energy carries no field at all.
    bool empty() const { return !energies[0]; }
};

enum class ItemParse { ok, malformed };

ItemParse parseItem(QByteArrayView text, EnergyItem& item)
{
    if (text.isEmpty())
        return ItemParse::ok;
    FieldSplitter fields(text, ',');
    QByteArrayView field;
    for (auto& energy : item.energies) {
        // Stopping here is not an error: "1,2" sets retail and midHolder only.
        if (!fields.next(field))
            return ItemParse::ok;
        energy = readInt32(field);
        if (!energy)
            return ItemParse::malformed;
    }
    for (auto& value : item.values) {
        if (!fields.next(field))
            return ItemParse::ok;
        value = readDecimal(field);
        if (!value)
            return ItemParse::malformed;
    }
    return ItemParse::ok;
}

} // namespace

BarFormResult applyDayEnergyList(DaySeries& series, QByteArrayView text, const SeriesContext&)
{
    BarFormResult result;
    ByteReader reader(text);
    QByteArrayView code;
    if (!reader.readToken(';', code)) {
        result.status = BarFormStatus::Malformed;
        return result;
    }
    // The code is matched against the series' own header, not the context, and the context is not
    // used.
    if (code.isEmpty() || code != series.header.stock.codeBytes())
        return result;

    // Items for bars beyond the series are not used; parse what will be.
    std::vector<EnergyItem> items;
    FieldSplitter pieces(reader.rest(), ';');
    QByteArrayView piece;
    // Items past the series' bar count are never parsed, so a malformed one there cannot reject
    // the list.
    while (static_cast<int>(items.size()) < series.count() && pieces.next(piece)) {
        EnergyItem item;
        if (parseItem(piece, item) == ItemParse::malformed) {
            result.status = BarFormStatus::Malformed;
            return result;
        }
        items.push_back(item);
    }

    for (std::size_t k = 0; k < items.size(); ++k) {
        const EnergyItem& item = items[k];
        if (item.empty())
            continue;
        // Only non-empty items count as applied bars.
        ++result.barsApplied;
        K_DAY_BAR& bar = series[static_cast<int>(k)];
        int32_t* energies[] = {&bar.retail, &bar.midHolder, &bar.largeHolder, &bar.mainForce};
        for (int i = 0; i < 4; ++i)
            if (item.energies[i])
                *energies[i] = *item.energies[i];
        double* values[] = {&bar.invEnergy, &bar.invAverage, &bar.invTrend, &bar.mainRatio};
        for (int i = 0; i < 4; ++i)
            if (item.values[i])
                *values[i] = *item.values[i];
    }
    result.status = BarFormStatus::Applied;
    return result;
}

} // namespace qdx
