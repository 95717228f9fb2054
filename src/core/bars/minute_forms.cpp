#include "core/bars/minute_forms.h"

#include "core/bars/bar_math.h"
#include "core/bars/bar_text.h"
#include "core/bars/peer_numbers.h"
#include "core/codec/byte_reader.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/text/code_page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace qdx {

namespace {

using Status = BarFormStatus;

enum class BarRead { ok, shortInput, bad };

BarFormResult result(Status status, int bars = 0)
{
    BarFormResult r;
    r.status = status;
    r.barsApplied = bars;
    return r;
}

// A number read by the peer's rules (charts/peer_numbers.h) into a field;
// false, and the field untouched, when it is refused.
template <typename T>
bool assign(std::optional<T> value, T& out)
{
    if (!value)
        return false;
    out = *value;
    return true;
}

// Peer text into a fixed field: up to the first NUL, cut on a character
// boundary so a double-byte character is never split.
template <std::size_t N>
void setTextField(std::array<char, N>& field, QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    if (text.size() < static_cast<qsizetype>(N))
        setBarText(field, text);
    else
        setBarText(field, truncateOnCharBoundary(text, static_cast<qsizetype>(N) - 1));
}

bool asciiEqualIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

int32_t saturatingSum(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

const QByteArray& forecastLabel(Region region)
{
    static const QByteArray big5 = encodeCodePage(QStringLiteral("  ----預測----  "), CodePage::Big5);
    static const QByteArray gb = encodeCodePage(QStringLiteral("  ----预测----  "), CodePage::Gb2312);
    return region == Region::Taiwan ? big5 : gb;
}

void putDigits(char*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += width;
}

// Writes the label into field (24 bytes, NUL-terminated).
void writeMinuteLabel(std::array<char, K_MIN_BAR::kTimeTextSize>& field, int32_t time, char separator,
                      Region region)
{
    field.fill(0);
    if (time == kForecastTime) {
        setBarText(field, forecastLabel(region));
        return;
    }
    if (time <= 86399)
        return;
    // Days since 1970-01-01 to a civil date (proleptic Gregorian, UTC).
    const int days = time / 86400;
    const int secondsOfDay = time % 86400;
    const int z = days + 719468;
    const int era = z / 146097;
    const int dayOfEra = z - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int month = mp < 10 ? mp + 3 : mp - 9;
    const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char* out = field.data();
    putDigits(out, year, 4);
    *out++ = separator;
    putDigits(out, month, 2);
    *out++ = separator;
    putDigits(out, day, 2);
    *out++ = ' ';
    putDigits(out, secondsOfDay / 3600, 2);
    *out++ = ':';
    putDigits(out, secondsOfDay / 60 % 60, 2);
}

// The header tokens every minute form starts with.
struct FormHeader {
    QByteArrayView code;
    int period = 0;
};

enum class HeaderRead { ok, missing, unreadable };

HeaderRead readCodeAndPeriod(ByteReader& in, FormHeader& header)
{
    QByteArrayView period;
    if (!in.readToken(';', header.code) || !in.readToken(';', period))
        return HeaderRead::missing;
    return assign(readInt32(period), header.period) ? HeaderRead::ok : HeaderRead::unreadable;
}

bool readEnergies(ByteReader& in, K_MIN_BAR& bar)
{
    if (in.remaining() < 32)
        return false;
    for (int32_t* field : {&bar.retail, &bar.midHolder, &bar.largeHolder, &bar.mainForce, &bar.invRetail,
                           &bar.invMid, &bar.invLarge, &bar.invMain})
        in.readI32(*field);
    return true;
}

// One full-load bar. The label is built from the time the bar carries.
BarRead readFullBar(ByteReader& in, K_MIN_BAR& bar, char separator, Region region)
{
    int32_t time = 0;
    if (!in.readI32(time))
        return BarRead::shortInput;
    bar.time = time;
    writeMinuteLabel(bar.timeText, time, separator, region);
    if (in.remaining() < 32)
        return BarRead::shortInput;
    for (double* price : {&bar.open, &bar.high, &bar.low, &bar.close})
        if (!in.readF64(*price))
            return BarRead::bad;
    if (!readEnergies(in, bar))
        return BarRead::shortInput;
    QByteArrayView valueText, decision, navigation, state;
    if (!in.readToken(';', valueText) || !in.readToken(';', decision) || !in.readToken(';', navigation)
        || !in.readToken(';', state))
        return BarRead::shortInput;
    if (!assign(readDecimal(decision), bar.decision) || !assign(readDecimal(navigation), bar.navigation))
        return BarRead::bad;
    bar.closeMinusDecision = bar.close - bar.decision;
    setTextField(bar.valueText, valueText);
    setTextField(bar.state, state);
    return BarRead::ok;
}

// The value of a tail bar as text with the series' decimals. Formatted into
// a buffer that holds any finite double (up to 309 digits, sign, point and
// 8 decimals), then cut to the field; independent of the C locale.
void formatValueText(std::array<char, K_MIN_BAR::kValueTextSize>& field, double value, int decimals)
{
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, clampDecimals(decimals));
    const qsizetype length = written.ec == std::errc() ? written.ptr - text : 0;
    setBarText(field, QByteArrayView(text, length));
}

// One 172-byte tail bar. False for a non-finite value (or, should the
// caller not have checked the length, a short read).
bool readTailBar(ByteReader& in, K_MIN_BAR& bar, const SeriesHeader& header, char separator, Region region)
{
    if (!in.readI32(bar.time) || !readEnergies(in, bar))
        return false;
    writeMinuteLabel(bar.timeText, bar.time, separator, region);
    double value = 0;
    for (double* field : {&bar.open, &bar.high, &bar.low, &bar.close, &value, &bar.decision,
                          &bar.navigation, &bar.invLevel, &bar.invTendency, &bar.invTrend})
        if (!in.readF64(*field))
            return false;
    QByteArrayView state, signal;
    if (!in.readBytes(K_MIN_BAR::kStateSize, state) || !in.readBytes(K_MIN_BAR::kSignalTextSize, signal))
        return false;
    formatValueText(bar.valueText, value, header.decimals);
    bar.decision = RoundToDecimals(bar.decision, header.scale());
    bar.navigation = RoundToDecimals(bar.navigation, header.scale());
    bar.closeMinusDecision = bar.close - bar.decision;
    setTextField(bar.state, state);
    setTextField(bar.signalText, signal);
    return true;
}

// The values a tail bar brings; label, time, notice flags, breakout fields
// and the chart's layout cache of the slot stay.
void assignTailValues(K_MIN_BAR& slot, const K_MIN_BAR& in)
{
    slot.open = in.open;
    slot.high = in.high;
    slot.low = in.low;
    slot.close = in.close;
    slot.valueText = in.valueText;
    slot.decision = in.decision;
    slot.navigation = in.navigation;
    slot.invLevel = in.invLevel;
    slot.invTendency = in.invTendency;
    slot.invTrend = in.invTrend;
    slot.closeMinusDecision = in.closeMinusDecision;
    slot.state = in.state;
    slot.signalText = in.signalText;
    slot.retail = in.retail;
    slot.midHolder = in.midHolder;
    slot.largeHolder = in.largeHolder;
    slot.mainForce = in.mainForce;
    slot.invRetail = in.invRetail;
    slot.invMid = in.invMid;
    slot.invLarge = in.invLarge;
    slot.invMain = in.invMain;
}

void assignTailBar(K_MIN_BAR& slot, const K_MIN_BAR& in)
{
    assignTailValues(slot, in);
    slot.time = in.time;
    slot.timeText = in.timeText;
}

// Minutes are ordered by their times. A slot whose time is unknown (a zero
// bar, or a bar read from a cache file, which keeps only the label) is
// ordered by its label bytes, as the labels of one form sort like the times.
int compareMinute(const K_MIN_BAR& incoming, const K_MIN_BAR& slot)
{
    if (slot.time != 0)
        return incoming.time < slot.time ? -1 : (incoming.time > slot.time ? 1 : 0);
    return barText(incoming.timeText).compare(barText(slot.timeText));
}

// The bar of the current minute goes to count-2; a later minute first moves
// the series down by one (bar 0 drops, the forecast slot stays last) and
// starts a fresh bar, so the notice flags of the previous minute are not
// carried into the new one.
void putCurrentMinute(MinuteSeries& series, const K_MIN_BAR& in)
{
    const int current = series.currentMinute();
    if (compareMinute(in, series[current]) > 0)
        series.shiftForNewMinute();
    assignTailBar(series[current], in);
}

// The instrument of a series that a full load has named; empty before.
// Updates for any other code (or for a series never loaded) are ignored, so
// a tail of the instrument the window has just switched to never lands on
// the bars of the one still loaded.
QByteArrayView seriesCode(const MinuteSeries& series)
{
    return series.header.stock.codeBytes();
}

} // namespace

void foldLargeHoldersIntoMainForce(K_MIN_BAR& bar)
{
    // Peer values: a sum past the int32 range saturates instead of wrapping.
    bar.mainForce = saturatingSum(bar.mainForce, bar.largeHolder);
    bar.invMain = saturatingSum(bar.invMain, bar.invLarge);
    bar.largeHolder = 0;
    bar.invLarge = 0;
}

QByteArray minuteTimeLabel(int32_t time, char separator, Region region)
{
    std::array<char, K_MIN_BAR::kTimeTextSize> field{};
    writeMinuteLabel(field, time, separator, region);
    return barText(field).toByteArray();
}

BarFormResult applyMinuteFull(MinuteSeries& series, QByteArrayView payload, const SeriesContext& context)
{
    ByteReader in(payload);
    FormHeader header;
    QByteArrayView decimalsText;
    const HeaderRead read = readCodeAndPeriod(in, header);
    if (read == HeaderRead::missing || !in.readToken(';', decimalsText))
        return result(Status::Malformed);
    if (!context.shown || header.code != context.shown->codeBytes())
        return result(Status::Ignored);
    if (read == HeaderRead::unreadable)
        return result(Status::Malformed);
    if (header.period != series.period())
        return result(Status::Ignored);
    const STOCK_NAME* stock = context.table ? context.table->FindStockByExactCode(header.code) : nullptr;
    if (!stock)
        return result(Status::Ignored);
    int decimals = 0;
    uint16_t n = 0;
    if (!assign(readInt32(decimalsText), decimals) || !in.readU16(n))
        return result(Status::Malformed);

    // Parsed aside first, so a rejected payload leaves the series untouched.
    // The smallest bar is 72 bytes; a peer's n alone never sizes anything.
    std::vector<K_MIN_BAR> parsed;
    parsed.reserve(std::min<std::size_t>(n, std::size_t(in.remaining() / 72 + 1)));
    const bool fold = stock->kind == kKindSpot;
    while (parsed.size() < n && !in.atEnd()) {
        K_MIN_BAR bar;
        const BarRead outcome = readFullBar(in, bar, context.dateSeparator, context.region);
        if (outcome == BarRead::bad)
            return result(Status::Malformed);
        if (outcome == BarRead::shortInput)
            break;
        if (fold)
            foldLargeHoldersIntoMainForce(bar);
        parsed.push_back(bar);
    }

    series.header.stock = *stock;
    series.header.flags = deriveCodeFlags(*stock, context.region);
    series.header.setDecimals(decimals);
    // A payload cut short keeps the bars that arrived and no more: slots for
    // minutes that never came would be drawn at a price of zero, and the
    // view, which starts 61 bars from the end, would show only those.
    series.ResetBars(parsed.size() < n ? static_cast<int>(parsed.size()) : n);
    const int count = series.count();
    series.header.firstVisible = count < 62 ? 0 : count - 61;
    std::copy(parsed.begin(), parsed.end(), series.bars().begin());
    return result(parsed.size() < n ? Status::Partial : Status::Applied, static_cast<int>(parsed.size()));
}

BarFormResult applyMinuteTail(MinuteSeries& series, QByteArrayView payload, const SeriesContext& context)
{
    if (series.count() <= 2)
        return result(Status::Ignored);
    ByteReader in(payload);
    FormHeader header;
    const HeaderRead read = readCodeAndPeriod(in, header);
    if (read == HeaderRead::missing)
        return result(Status::Malformed);
    if (header.code.isEmpty() || header.code != seriesCode(series))
        return result(Status::Ignored);
    if (read == HeaderRead::unreadable)
        return result(Status::Malformed);
    if (header.period != series.period())
        return result(Status::Ignored);

    // The whole payload length says how many bars it carries; a payload long
    // enough for three can still be too short for them.
    const int r = payload.size() < kMinuteTailThreeBarsFrom ? 2 : 3;
    if (in.remaining() < r * kMinuteTailBarSize)
        return result(Status::Malformed);
    K_MIN_BAR incoming[3];
    const bool fold = series.header.stock.kind == kKindSpot;
    for (int k = 0; k < r; ++k) {
        if (!readTailBar(in, incoming[k], series.header, context.dateSeparator, context.region))
            return result(Status::Malformed);
        if (fold)
            foldLargeHoldersIntoMainForce(incoming[k]);
    }

    const int last = series.count() - 1;
    if (r == 2) {
        putCurrentMinute(series, incoming[0]);
    } else {
        if (compareMinute(incoming[0], series[last - 1]) == 0)
            assignTailBar(series[last - 1], incoming[0]);
        else
            assignTailBar(series[last - 2], incoming[0]);
        putCurrentMinute(series, incoming[1]);
    }
    // The forecast slot keeps its label whatever the tail says.
    assignTailValues(series[last], incoming[r - 1]);

    BarFormResult done = result(Status::Applied, r);
    done.redraw = true;
    return done;
}

BarFormResult applyMinuteSignals(MinuteSeries& series, QByteArrayView payload,
                                    const SeriesContext& /*context*/)
{
    ByteReader in(payload);
    FormHeader header;
    const HeaderRead read = readCodeAndPeriod(in, header);
    uint16_t n = 0;
    QByteArrayView text;
    if (read == HeaderRead::missing || !in.readU16(n) || !in.readToken(';', text))
        return result(Status::Malformed);
    if (header.code.isEmpty() || !asciiEqualIgnoringCase(header.code, seriesCode(series)))
        return result(Status::Ignored);
    if (read == HeaderRead::unreadable)
        return result(Status::Malformed);
    if (header.period != series.period() || n > series.count())
        return result(Status::Ignored);

    // Comma fields in groups of four: a text and three values. A trailing
    // comma ends the list rather than opening an empty group.
    std::vector<QByteArrayView> fields;
    for (qsizetype pos = 0; !text.isEmpty() && pos <= text.size();) {
        const qsizetype comma = text.indexOf(',', pos);
        const qsizetype end = comma < 0 ? text.size() : comma;
        fields.push_back(text.sliced(pos, end - pos));
        pos = end + 1;
    }
    if (fields.size() > 1 && fields.back().isEmpty())
        fields.pop_back();

    struct Group {
        QByteArrayView text;
        bool hasValues = false;
        double values[3] = {};
    };
    std::vector<Group> groups;
    for (std::size_t first = 0; first < fields.size(); first += 4) {
        Group group;
        group.text = fields[first];
        if (first + 3 < fields.size()) {
            group.hasValues = true;
            for (int v = 0; v < 3; ++v)
                if (!assign(readDecimal(fields[first + 1 + v]), group.values[v]))
                    return result(Status::Malformed);
        }
        if (groups.size() < std::size_t(series.count()))
            groups.push_back(group);
    }

    for (std::size_t k = 0; k < groups.size(); ++k) {
        K_MIN_BAR& bar = series[int(k)];
        setTextField(bar.signalText, groups[k].text);
        if (groups[k].hasValues) {
            bar.invLevel = groups[k].values[0];
            bar.invTendency = groups[k].values[1];
            bar.invTrend = groups[k].values[2];
        }
    }
    BarFormResult done = result(Status::Applied, static_cast<int>(groups.size()));
    done.redraw = true;
    done.saveCache = true;
    return done;
}

std::optional<MinuteForm> minuteFormForReply(uint8_t replyType)
{
    switch (replyType) {
    case 16: case 17: return MinuteForm::Full;
    case 106: case 107: return MinuteForm::LiveTail;
    case 18: case 19: return MinuteForm::SignalList;
    default: return std::nullopt;
    }
}

std::optional<MinuteForm> minuteFormForMessage(WindowMessage message, std::optional<RoutingTag> tag)
{
    if (message == WindowMessage::DataMinuteSignals || message == WindowMessage::DataMinuteSignals2)
        return MinuteForm::SignalList;
    if (message != WindowMessage::Data || !tag)
        return std::nullopt;
    switch (*tag) {
    case RoutingTag::MinuteChart1: case RoutingTag::MinuteChart2: return MinuteForm::Full;
    case RoutingTag::MinuteTail1: case RoutingTag::MinuteTail2: return MinuteForm::LiveTail;
    default: return std::nullopt;
    }
}

BarFormResult applyMinuteForm(MinuteForm form, MinuteSeries& series, QByteArrayView payload,
                                 const SeriesContext& context)
{
    switch (form) {
    case MinuteForm::Full: return applyMinuteFull(series, payload, context);
    case MinuteForm::LiveTail: return applyMinuteTail(series, payload, context);
    case MinuteForm::SignalList: return applyMinuteSignals(series, payload, context);
    }
    return result(Status::Ignored);
}

} // namespace qdx
