/*
 * Serialises minute bars into the terminal's three payload forms, each starting with the
 * instrument code and the period as text. The full load and the signal list carry a binary u16 bar
 * count capped at 65535, and bars beyond the cap are left out. The tail form carries no count, so
 * its reader relies on a fixed size per bar. Prices in text go through unitsOf and formatUnits,
 * using the instrument's decimals clamped to 0-6, or two decimals for the inventory figures.
 */
#include "minute_bar_payloads.h"

#include "indicator_model.h"
#include "little_endian_writer.h"

namespace qdx {

namespace {

constexpr qsizetype kSignalTextBytes = 48;

QByteArray header(const Instrument& instrument, int period)
{
    return instrument.code + ';' + QByteArray::number(period) + ';';
}

int decimalsOf(const Instrument& instrument)
{
    return std::clamp<int>(instrument.decimals, 0, 6);
}

QByteArray hundredths(double value)
{
    return formatUnits(unitsOf(value, 2), 2);
}

void appendEnergies(QByteArray& out, const MinuteBar& bar)
{
    // Always eight i32 in this order, four energies and then four inventories: 32 bytes per bar in
    // both binary forms.
    for (const qint32 value : {bar.retail, bar.midHolder, bar.largeHolder, bar.mainForce, bar.invRetail, bar.invMid,
                               bar.invLarge, bar.invMain})
        appendI32(out, value);
}

} // namespace

QByteArray minuteFullForm(const Instrument& instrument, int period, std::span<const MinuteBar> bars)
{
    const int decimals = decimalsOf(instrument);
    QByteArray out = header(instrument, period) + QByteArray::number(decimals) + ';';
    const size_t n = std::min<size_t>(bars.size(), 0xFFFF);
    appendU16(out, static_cast<quint16>(n));
    for (size_t i = 0; i < n; ++i) {
        const MinuteBar& bar = bars[i];
        appendI32(out, bar.time);
        for (const double value : {bar.open, bar.high, bar.low, bar.close})
            appendF64(out, value);
        appendEnergies(out, bar);
        // The text fields follow the binary part, each ending in ';', so a full-form bar's length
        // varies with its texts.
        out += bar.valueText + ';' + formatUnits(unitsOf(bar.decision, decimals), decimals) + ';'
               + formatUnits(unitsOf(bar.navigation, decimals), decimals) + ';' + stateString(bar.state) + ';';
    }
    return out;
}

QByteArray minuteSignalList(const Instrument& instrument, int period, std::span<const MinuteBar> bars)
{
    QByteArray out = header(instrument, period);
    const size_t n = std::min<size_t>(bars.size(), 0xFFFF);
    appendU16(out, static_cast<quint16>(n));
    for (size_t i = 0; i < n; ++i) {
        const MinuteBar& bar = bars[i];
        if (i != 0)
            out += ',';
        out += bar.signalText + ',' + hundredths(bar.invLevel) + ',' + hundredths(bar.invTendency) + ','
               + hundredths(bar.invTrend);
    }
    out += ';';
    return out;
}

QByteArray minuteTailForm(const Instrument& instrument, int period, std::span<const MinuteBar> bars)
{
    QByteArray out = header(instrument, period);
    for (const MinuteBar& bar : bars) {
        appendI32(out, bar.time);
        appendEnergies(out, bar);
        for (const double value : {bar.open, bar.high, bar.low, bar.close, bar.value, bar.decision, bar.navigation,
                                   bar.invLevel, bar.invTendency, bar.invTrend})
            appendF64(out, value);
        // The fixed parts take 4 + 32 + 80 + 48 = 164 bytes, so kMinuteTailBarBytes of 172 holds
        // only when bar.state is 8 bytes long.
        out.append(bar.state.data(), static_cast<qsizetype>(bar.state.size()));
        appendFixedText(out, bar.signalText.constData(), bar.signalText.size(), kSignalTextBytes);
    }
    return out;
}

} // namespace qdx
