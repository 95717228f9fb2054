/*
 * Serialises simulated day bars into the reply payloads the terminal parses. Each form starts with
 * an instrument header and appends one record per bar. A record mixes the bar time, written as a
 * binary integer, with text items, binary doubles or both, and small helpers write the relative,
 * integer, price and ratio items. Prices follow the instrument's decimals, clamped here to 0
 * through 6. dayUpdatePayload puts the form byte in front of a body built by one of the forms.
 */
#include "day_bar_payloads.h"

#include "indicator_model.h"
#include "little_endian_writer.h"

namespace qdx {

namespace {

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// One item of the relative forms: a letter and K minus the value in units.
void relativeItem(QByteArray& out, char letter, qint64 k, double value, int decimals)
{
    out += ',';
    out += letter;
    // The item is K minus the value in price units: with K at 1050 and an open of 1020 units, the
    // item is O30.
    out += number(k - unitsOf(value, decimals));
}

void integerItem(QByteArray& out, char letter, qint64 value)
{
    out += ',';
    out += letter;
    out += number(value);
}

QByteArray price(double value, int decimals)
{
    return formatUnits(unitsOf(value, decimals), decimals);
}

QByteArray ratio(double value)
{
    // Ratios always use two decimals, whatever the instrument's decimals are.
    return formatUnits(unitsOf(value, 2), 2);
}

// The binary and comma forms leave a zero field empty; the terminal reads it as 0.
QByteArray priceOrEmpty(double value, int decimals)
{
    const qint64 units = unitsOf(value, decimals);
    return units == 0 ? QByteArray() : formatUnits(units, decimals);
}

int decimalsOf(const Instrument& instrument)
{
    // Decimals outside 0 to 6 are clamped, so 8 becomes 6 and -1 becomes 0.
    return std::clamp<int>(instrument.decimals, 0, 6);
}

} // namespace

QByteArray letterDayForm(const Instrument& instrument, std::span<const DayBar> bars, int total, int first)
{
    const int decimals = decimalsOf(instrument);
    QByteArray out = number(instrument.kind) + ',' + instrument.rawCode + ',' + number(decimals) + ','
                     + number(total) + ',' + number(first) + ',' + number(static_cast<qint64>(bars.size())) + ';';
    for (const DayBar& bar : bars) {
        // Each record starts with the raw 4-byte time, then N and the close units; each later item
        // begins with a comma.
        appendI32(out, bar.time);
        const qint64 k = unitsOf(bar.close, decimals);
        out += 'N' + number(k);
        relativeItem(out, 'O', k, bar.open, decimals);
        relativeItem(out, 'H', k, bar.high, decimals);
        relativeItem(out, 'L', k, bar.low, decimals);
        relativeItem(out, 'Q', k, bar.decision, decimals);
        relativeItem(out, 'R', k, bar.navigation, decimals);
        // State items appear only for a non-zero first state byte, and U only when the second byte
        // is also non-zero.
        if (bar.state[0] != 0) {
            out += ",S";
            out += bar.state[0];
            if (bar.state[1] != 0) {
                out += ",U";
                out += bar.state[1];
            }
        }
        integerItem(out, 'V', bar.volume);
        out += ';';
    }
    return out;
}

QByteArray taggedDayForm(const Instrument& instrument, std::span<const DayBar> bars)
{
    const int decimals = decimalsOf(instrument);
    QByteArray out = number(instrument.kind) + ',' + instrument.rawCode + ',' + number(decimals) + ','
                     + number(static_cast<qint64>(bars.size())) + ';';
    for (const DayBar& bar : bars) {
        appendI32(out, bar.time);
        const qint64 k = unitsOf(bar.close, decimals);
        out += 'N' + number(k);
        relativeItem(out, 'O', k, bar.open, decimals);
        relativeItem(out, 'H', k, bar.high, decimals);
        relativeItem(out, 'L', k, bar.low, decimals);
        relativeItem(out, 'A', k, bar.navigation, decimals);
        relativeItem(out, 'B', k, bar.direction, decimals);
        relativeItem(out, 'D', k, bar.decision, decimals);
        relativeItem(out, 'E', k, bar.invEnergy, decimals);
        relativeItem(out, 'F', k, bar.invAverage, decimals);
        relativeItem(out, 'G', k, bar.invTrend, decimals);
        relativeItem(out, 'T', k, bar.refPrice, decimals);
        // The main ratio is written as a plain two-decimal ratio, not relative to K.
        out += ",P" + ratio(bar.mainRatio);
        if (bar.state[0] != 0)
            out += ",S" + stateString(bar.state);
        integerItem(out, 'V', bar.volume);
        integerItem(out, 'W', bar.retail);
        integerItem(out, 'X', bar.midHolder);
        integerItem(out, 'Y', bar.largeHolder);
        integerItem(out, 'Z', bar.mainForce);
        out += ';';
    }
    return out;
}

QByteArray commaDayForm(const Instrument& instrument, std::span<const DayBar> bars)
{
    const int decimals = decimalsOf(instrument);
    QByteArray out = number(instrument.kind) + ',' + instrument.rawCode + ','
                     + number(static_cast<qint64>(bars.size())) + ';';
    for (const DayBar& bar : bars) {
        appendI32(out, bar.time);
        const QByteArray fields[] = {
            price(bar.open, decimals),       price(bar.high, decimals),       price(bar.low, decimals),
            price(bar.close, decimals),      number(bar.volume),              price(bar.refPrice, decimals),
            price(bar.decision, decimals),   price(bar.navigation, decimals), stateString(bar.state),
            number(bar.retail),              number(bar.midHolder),           number(bar.largeHolder),
            number(bar.mainForce),           price(bar.invEnergy, decimals),  price(bar.invAverage, decimals),
            price(bar.invTrend, decimals),   ratio(bar.mainRatio),
        };
        // The assert keeps the record at the 17 fields the header comment promises.
        static_assert(std::size(fields) == 17);
        for (size_t i = 0; i < std::size(fields); ++i) {
            if (i != 0)
                out += ',';
            out += fields[i];
        }
        out += ';';
    }
    return out;
}

QByteArray binaryDayForm(const Instrument& instrument, std::span<const DayBar> bars)
{
    const int decimals = decimalsOf(instrument);
    // Unlike the other forms, this header names the instrument by code rather than by kind and
    // rawCode.
    QByteArray out = instrument.code + ';' + number(decimals) + ';';
    // The count and the loop share the 0xFFFF cap, so a series of 70000 bars announces 65535 and
    // writes exactly that many.
    appendU16(out, static_cast<quint16>(std::min<size_t>(bars.size(), 0xFFFF)));
    for (size_t i = 0; i < bars.size() && i < 0xFFFF; ++i) {
        const DayBar& bar = bars[i];
        appendI32(out, bar.time);
        appendF64(out, bar.open);
        appendF64(out, bar.high);
        appendF64(out, bar.low);
        appendF64(out, bar.close);
        appendI32(out, bar.volume);
        // Four text fields follow the binary values, each ended by ';', with zero prices written
        // empty.
        out += priceOrEmpty(bar.refPrice, decimals) + ';' + priceOrEmpty(bar.decision, decimals) + ';'
               + priceOrEmpty(bar.navigation, decimals) + ';' + stateString(bar.state) + ';';
    }
    return out;
}

QByteArray profitMessage(const Instrument& instrument, const ProfitFigures& profit)
{
    // The amount and rate are written as plain integers after the code.
    return instrument.code + ',' + number(profit.amount) + ',' + number(profit.rate);
}

QByteArray taggedProfitForm(const Instrument& instrument, const ProfitFigures& profit)
{
    return number(instrument.kind) + ',' + instrument.rawCode + ",A" + number(profit.amount) + ",B"
           + number(profit.rate);
}

QByteArray dayTailForm(const Instrument& instrument, const DayBar& latest, const DayBar& placeholder)
{
    QByteArray out = instrument.code + ';';
    // Each bar is the time, four 4-byte holder counts, ten 8-byte prices, the raw state bytes and
    // the volume. That is 104 bytes plus the state, so the 112 of kDayTailBarBytes holds for an
    // 8-byte state.
    for (const DayBar* bar : {&latest, &placeholder}) {
        appendI32(out, bar->time);
        appendI32(out, bar->retail);
        appendI32(out, bar->midHolder);
        appendI32(out, bar->largeHolder);
        appendI32(out, bar->mainForce);
        for (const double value : {bar->open, bar->high, bar->low, bar->close, bar->refPrice, bar->decision,
                                   bar->navigation, bar->invEnergy, bar->invAverage, bar->invTrend})
            appendF64(out, value);
        out.append(bar->state.data(), static_cast<qsizetype>(bar->state.size()));
        appendI32(out, bar->volume);
    }
    return out;
}

QByteArray dayEnergyList(const Instrument& instrument, std::span<const DayBar> bars)
{
    const int decimals = decimalsOf(instrument);
    QByteArray out = instrument.code + ';';
    for (const DayBar& bar : bars) {
        // Eight fields per bar, comma separated and ended by ';', with no bar time.
        out += number(bar.retail) + ',' + number(bar.midHolder) + ',' + number(bar.largeHolder) + ','
               + number(bar.mainForce) + ',' + price(bar.invEnergy, decimals) + ','
               + price(bar.invAverage, decimals) + ',' + price(bar.invTrend, decimals) + ','
               + ratio(bar.mainRatio) + ';';
    }
    return out;
}

QByteArray dayUpdatePayload(DayUpdateForm form, const QByteArray& body)
{
    // The form's value becomes the first byte: kDayLatestTagged gives byte 12 ahead of the body.
    return QByteArray(1, static_cast<char>(form)) + body;
}

} // namespace qdx
