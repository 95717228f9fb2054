/*
 * Produces the list payloads sent after a login: watch lists, stock states, energy, gain and
 * buy/sell rankings, selected and picked stocks, futures tables, user pick lists, search results,
 * rolling messages, class and common lists. Figures come from SeededRandom generators built from
 * the universe's seed and a per-list stream; prices use the seed mixed with the code's hash, so
 * one seed yields the same payloads on every call. The constructor fixes a state for chosen stocks
 * in states_, which withState, the buy/sell list, pick sections, search results and the rolling
 * message read. Many lists end with the first absent code. With empty_, lists shrink to their
 * headings or nothing. afterStockTable and futuresTables bundle lists into replies in sending
 * order.
 */
#include "server_lists.h"

#include "core/link/protocol_numbers.h"

#include "seeded_random.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace qdx {

namespace {

// Streams of the seed, one per list, so lists never shift each other.
enum Stream : quint64 {
    kStatesStream = 254,
    kEnergyDayStream = 4,
    kEnergyRealStream = 7,
    kBuySellStream = 8,
    kGainMoneyStream = 10,
    kGainPercentStream = 11,
    kSelectEndStream = 15,
    kSelectRealStream = 16,
    kPickStream = 22,
    kFuturesStream = 23,
    kUserPickStream = 26,
    kSearchStream = 27,
    kClassListStream = 30,
    kCommonListStream = 200,
    kPriceStream = 0x5052,
};

// State numbers a stock-state list uses: 11 cannot be sent (its character
// would be ';'). The reference buy and sell states come up most often.
constexpr int kStates[] = {1, 1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13};

// How many stocks are drawn for states. Stocks the constructor already placed are skipped, so
// fewer than this may be added.
constexpr int kStateCount = 300;
constexpr int kEnergyHalf = 30;
constexpr int kBuySellEach = 15;
constexpr int kGainRecords = 100;
constexpr int kSelectedRecords = 20;
constexpr int kSearchResults = 12;
constexpr int kCommonListMembers = 12;
constexpr int kClassListMembers = 15;

// Taiwan futures contracts of slots 1-4; slot 0 is the synthesis table.
constexpr const char* kContracts[] = {"A001", "A004", "A007", "B001"};
// The futures tables have a row every 30 minutes from 08:45 to 12:45 and
// a forecast row: ten rows.
constexpr int kSessionStartMinutes = 8 * 60 + 45;
// Rows 0-8 fall at 08:45 plus 30 minutes per row, ending at 12:45; futuresContract adds row 9 as
// the forecast.
constexpr int kSessionRows = 9;
constexpr int kRowMinutes = 30;

// A 64-bit FNV-1a hash of the code's bytes. XORed into the seed, it gives each code its own
// generator, so a code's price does not depend on which list asks or in what order.
quint64 fnv1a(QByteArrayView bytes)
{
    quint64 hash = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

QByteArray decimal(double value, int places = 2) { return QByteArray::number(value, 'f', places); }

// Steps of a millionth of the range, from low up to but never reaching high. below returning
// 500000 with low 3 and high 95 gives 49.
double uniform(SeededRandom& random, double low, double high)
{
    return low + (high - low) * static_cast<double>(random.below(1'000'000)) / 1'000'000.0;
}

// Every record is followed by ';', the last included; no records give an empty array.
QByteArray joinRecords(const QList<QByteArray>& records)
{
    QByteArray text;
    for (const QByteArray& record : records)
        text += record + ';';
    return text;
}

// On the mainland exchanges, only A and B board codes count as stocks, so indexes and other boards
// stay out of every drawn list. Both Taiwan kinds count entirely.
bool isStock(const Instrument& instrument)
{
    switch (instrument.kind) {
    case kKindShanghai:
    case kKindShenzhen:
        return instrument.market == kBoardA || instrument.market == kBoardB;
    case kKindListed:
    case kKindOverTheCounter:
        return true;
    default:
        return false;
    }
}

} // namespace

ServerLists::ServerLists(const InstrumentUniverse& universe, bool empty, QByteArray version, QDate tradingDay)
    : universe_(universe), empty_(empty), version_(std::move(version)), tradingDay_(tradingDay)
{
    for (const Instrument& instrument : universe_.instruments()) {
        if (isStock(instrument))
            stocks_.push_back(&instrument);
    }
    SeededRandom random(universe_.seed(), kStatesStream);
    // These entries enter states_ first, so the first Shanghai B share heads the state-1 list that
    // withState returns and the second heads the state-2 list.
    if (!universe_.taiwan()) {
        // Shanghai B shares are the only codes whose buy/sell prices travel
        // in thousandths: make sure one is on each side.
        const auto shanghaiB = universe_.select(kKindShanghai, kBoardB);
        if (shanghaiB.size() >= 2) {
            states_.emplace_back(shanghaiB[0], 1);
            states_.emplace_back(shanghaiB[1], 2);
        }
    }
    // The showcase class: 3 of its 10 shares in the reference buy list.
    int showcase = 0;
    // In table order, the first three members of the showcase class get state 1 and the rest state
    // 3.
    for (const Instrument& instrument : universe_.instruments()) {
        if (instrument.classNo == showcaseClassNo())
            states_.emplace_back(&instrument, showcase++ < 3 ? 1 : 3);
    }
    // A stock already placed above keeps its state. The others get one from kStates, where states
    // 1 and 2 each have 3 chances in 16.
    for (const Instrument* stock : drawStocks(kStatesStream, kStateCount)) {
        const bool taken = std::any_of(states_.begin(), states_.end(),
                                       [stock](const auto& entry) { return entry.first == stock; });
        if (!taken)
            states_.emplace_back(stock, kStates[random.below(std::size(kStates))]);
    }
    for (const auto& [stock, state] : states_)
        stateByCode_.insert(stock->code, state);
}

// A partial Fisher-Yates shuffle: only the first count places are drawn, then the rest is dropped.
// A negative count gives nothing, and a count above the number of stocks gives every stock. The
// generator is rebuilt from the stream, so one stream always returns the same stocks in the same
// order.
std::vector<const Instrument*> ServerLists::drawStocks(quint64 stream, int count) const
{
    SeededRandom random(universe_.seed(), stream);
    std::vector<const Instrument*> pool = stocks_;
    const size_t wanted = std::min(pool.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < wanted; ++i) {
        // With five stocks and count 2, place 0 swaps with one of places 0-4 and place 1 with one
        // of places 1-4.
        const size_t j = i + random.below(static_cast<quint32>(pool.size() - i));
        std::swap(pool[i], pool[j]);
    }
    pool.resize(wanted);
    return pool;
}

// Returns the first count stocks with that state in states_ order, so the constructor's order
// decides who appears.
std::vector<const Instrument*> ServerLists::withState(int state, int count) const
{
    std::vector<const Instrument*> out;
    for (const auto& [stock, stockState] : states_) {
        if (stockState == state && static_cast<int>(out.size()) < count)
            out.push_back(stock);
    }
    return out;
}

// Gives 0 for a code that has no state.
int ServerLists::stateOf(const QByteArray& code) const
{
    return stateByCode_.value(code, 0);
}

QByteArray ServerLists::text(const char* traditional, const char* simplified) const
{
    return universe_.text(traditional, simplified);
}

// Empty when the universe has no absent codes.
QByteArray ServerLists::absentCode() const
{
    const QList<QByteArray> absent = universe_.absentCodes();
    return absent.isEmpty() ? QByteArray() : absent.front();
}

QByteArray ServerLists::absentName() const
{
    return text("已下市", "已下市");
}

// Outside Taiwan, a code starting with '2' has prices in thousandths; every other code uses
// hundredths, as userPickList's division shows.
bool ServerLists::inThousandths(const Instrument& instrument) const
{
    return !universe_.taiwan() && instrument.code.startsWith('2');
}

// Prices come in the smallest unit: 1234 in hundredths is 12.34. The code's hash goes into the
// seed, so one code and stream always give one price.
int ServerLists::priceUnits(const Instrument& instrument, quint64 stream) const
{
    SeededRandom random(universe_.seed() ^ fnv1a(instrument.code), stream);
    if (universe_.taiwan())
        return random.between(1000, 60000);
    if (inThousandths(instrument))
        return random.between(300, 2000);   // a Shanghai B share: 0.300-2.000 dollars
    return random.between(300, 8000);
}

// Minutes 525 give 08:45 on the trading day, in seconds since the epoch.
qint64 ServerLists::sessionSeconds(int minutes) const
{
    // Row times are wall-clock times read as UTC.
    return QDateTime(tradingDay_, QTime(minutes / 60, minutes % 60), QTimeZone::utc()).toSecsSinceEpoch();
}

// Starts with the version and ';', then one record per group: "index,name,codes". A code is kept
// only if the universe has it or it is the absent code, so codes missing from a small universe
// drop out of the record.
QByteArray ServerLists::watchListSection() const
{
    QByteArray section = version_ + ';';
    if (empty_)
        return section;
    struct Group {
        const char* traditional;
        const char* simplified;
        QList<QByteArray> codes;
    };
    const QByteArray absent = absentCode();
    QList<Group> groups;
    if (universe_.taiwan()) {
        groups = {
            {"自選股一", nullptr, {"2330", "2317", "2454", "2412", "2881", "2882", "1101", "1301", "2002"}},
            {"自選股二", nullptr, {"3105", "5347", "6488", "8069", "0000", "A001", "B001", absent}},
            {"國外商品", nullptr, {"XAUUSD", "USDJPY", "STWN1"}},
        };
    } else {
        // Mainland keys are the prefix byte for the kind and board, followed by the raw code.
        const auto key = [](uint16_t kind, uint8_t market, const char* raw) {
            return QByteArray(1, static_cast<char>(prefixByteFor(kind, market))) + raw;
        };
        groups = {
            {nullptr, "自选股一",
             {key(kKindShanghai, kBoardIndex, "000001"), key(kKindShenzhen, kBoardIndex, "399001"),
              key(kKindShanghai, kBoardA, "600000"), key(kKindShanghai, kBoardA, "600036"),
              key(kKindShanghai, kBoardA, "600519"), key(kKindShanghai, kBoardA, "601318"),
              key(kKindShenzhen, kBoardA, "000001"), key(kKindShenzhen, kBoardA, "000002"),
              key(kKindShenzhen, kBoardA, "000858"), key(kKindShenzhen, kBoardA, "300750")}},
            {nullptr, "期货与外汇",
             {key(kKindIndexProduct, 1, "IF2406"), key(kKindFutures, 1, "01cu2407"),
              key(kKindFutures, 1, "03SR2409"), key(kKindSpot, 1, "NF001"), key(kKindForeign, 1, "USDCNY"),
              key(kKindForeign, 2, "XAUUSD"), absent}},
        };
        const auto shanghaiB = universe_.select(kKindShanghai, kBoardB);
        const auto shenzhenB = universe_.select(kKindShenzhen, kBoardB);
        // The B share group is added only when both exchanges have a B share, and it takes the
        // first of each.
        if (!shanghaiB.empty() && !shenzhenB.empty())
            groups.append(Group{nullptr, "B股", {shanghaiB.front()->code, shenzhenB.front()->code}});
    }
    for (qsizetype index = 0; index < groups.size(); ++index) {
        const Group& group = groups[index];
        // Taiwan takes each group's Traditional name and the others its Simplified one; the unused
        // name is nullptr.
        QByteArray record = QByteArray::number(index) + ','
                            + encodeCodePage(QString::fromUtf8(universe_.taiwan() ? group.traditional
                                                                                   : group.simplified),
                                             universe_.codePage());
        for (const QByteArray& code : group.codes) {
            if (code == absent || universe_.find(code))
                record += ',' + code;
        }
        section += record + ';';
    }
    return section;
}

QByteArray ServerLists::stockStates() const
{
    if (empty_)
        return {};
    QByteArray payload;
    // The state goes out as the one character '0' + state, so state 10 becomes ':' and state 12
    // becomes '<'.
    for (const auto& [stock, state] : states_)
        payload += static_cast<char>('0' + state) + stock->code + ';';
    // Every absent code is listed with state 1.
    for (const QByteArray& code : universe_.absentCodes())
        payload += '1' + code + ';';
    return payload;
}

// Sixty drawn stocks fill places 1-30 with positive energies and places 1-30 with negative ones.
// Each record is "code,name,rank,energy" plus four more figures in -50 to 50.
QByteArray ServerLists::energyRanking(bool recentDays) const
{
    if (empty_)
        return {};
    SeededRandom random(universe_.seed(), recentDays ? kEnergyDayStream : kEnergyRealStream);
    const auto drawn = drawStocks(recentDays ? kEnergyDayStream : kEnergyRealStream, 2 * kEnergyHalf);
    QList<QByteArray> records;
    if (recentDays) {
        // A second heading line: the days the ranking covers. In China the
        // list drops the first byte of the code column, so it gets a filler.
        QDate first = tradingDay_;
        // Walks back to the fourth weekday before the trading day. A Monday gives the Tuesday
        // before, a span of five weekdays.
        for (int days = 0; days < 4;) {
            first = first.addDays(-1);
            days += first.dayOfWeek() <= 5 ? 1 : 0;
        }
        const QByteArray span = first.toString(u"MM/dd").toLatin1() + '-' + tradingDay_.toString(u"MM/dd").toLatin1();
        records << (universe_.taiwan() ? span : '*' + span) + ',' + text("近5日統計", "近5日统计") + ",1-30,"
                       + text("累計", "累计") + ",%,%,%,%";
    }
    std::vector<double> energies;
    for (int i = 0; i < 2 * kEnergyHalf; ++i)
        energies.push_back(uniform(random, 3.0, 95.0));
    // Each half is sorted descending on its own. The second half is negated when written, so the
    // negative list starts from its most negative value.
    std::sort(energies.begin(), energies.begin() + kEnergyHalf, std::greater<>());
    std::sort(energies.begin() + kEnergyHalf, energies.end(), std::greater<>());
    // Fewer drawn stocks end the loop early; the absent code at place 30 is written only when at
    // least 30 stocks were drawn.
    for (int i = 0; i < 2 * kEnergyHalf && static_cast<size_t>(i) < drawn.size(); ++i) {
        const bool negative = i >= kEnergyHalf;
        const int rank = (negative ? i - kEnergyHalf : i) + 1;
        // The last positive place goes to a code the table does not have.
        const bool absent = i == kEnergyHalf - 1;
        QByteArray record = (absent ? absentCode() : drawn[static_cast<size_t>(i)]->code) + ','
                            + (absent ? absentName() : drawn[static_cast<size_t>(i)]->name) + ','
                            + QByteArray::number(rank) + ',' + decimal(negative ? -energies[static_cast<size_t>(i)]
                                                                                : energies[static_cast<size_t>(i)]);
        for (int figure = 0; figure < 4; ++figure)
            record += ',' + decimal(uniform(random, -50.0, 50.0));
        records << record;
    }
    return joinRecords(records);
}

// Records are "sign,code,name,open,high,low,close": sign 1 for up to 15 state-1 stocks, then the
// absent code, then -1 for up to 15 state-2 stocks.
QByteArray ServerLists::buySellStates() const
{
    if (empty_)
        return {};
    QList<QByteArray> records;
    const auto record = [this](int sign, const QByteArray& code, const QByteArray& name, const Instrument* stock) {
        // Without an instrument, as for the absent code, the base price is 1000.
        const int base = stock ? priceUnits(*stock, kPriceStream) : 1000;
        // The generator is seeded by the code, so a stock's bar is the same in every call.
        SeededRandom random(universe_.seed() ^ fnv1a(code), kBuySellStream);
        // Open lies within 2% of the base and close within 5%. High is scaled up from the larger
        // of the two and low down from the smaller, so low never exceeds open or close and high is
        // never below them.
        const int open = static_cast<int>(std::lround(base * uniform(random, 0.98, 1.02)));
        const int close = static_cast<int>(std::lround(base * uniform(random, 0.95, 1.05)));
        const int high = static_cast<int>(std::lround(std::max(open, close) * uniform(random, 1.0, 1.02)));
        const int low = static_cast<int>(std::lround(std::min(open, close) * uniform(random, 0.98, 1.0)));
        return QByteArray::number(sign) + ',' + code + ',' + name + ',' + QByteArray::number(open) + ','
               + QByteArray::number(high) + ',' + QByteArray::number(low) + ',' + QByteArray::number(close);
    };
    for (const Instrument* stock : withState(1, kBuySellEach))
        records << record(1, stock->code, stock->name, stock);
    records << record(1, absentCode(), absentName(), nullptr);
    for (const Instrument* stock : withState(2, kBuySellEach))
        records << record(-1, stock->code, stock->name, stock);
    return joinRecords(records);
}

QByteArray ServerLists::gainRanking(bool byRatio) const
{
    if (empty_)
        return {};
    const quint64 stream = byRatio ? kGainPercentStream : kGainMoneyStream;
    SeededRandom random(universe_.seed(), stream);
    struct Entry {
        QByteArray code;
        QByteArray name;
        int amount;
        double ratio;
    };
    std::vector<Entry> entries;
    // Each of the 99 drawn stocks takes both an amount and a ratio, whatever the sort key, so both
    // rankings consume the generator alike.
    for (const Instrument* stock : drawStocks(stream, kGainRecords - 1))
        entries.push_back({stock->code, stock->name, random.between(1000, 500000), uniform(random, 0.5, 60.0)});
    std::sort(entries.begin(), entries.end(), [byRatio](const Entry& a, const Entry& b) {
        return byRatio ? a.ratio > b.ratio : a.amount > b.amount;
    });
    // Appended after sorting, so the absent code always comes last.
    entries.push_back({absentCode(), absentName(), 500, 0.1});
    QList<QByteArray> records;
    for (const Entry& entry : entries)
        records << entry.code + ',' + entry.name + ',' + QByteArray::number(entry.amount) + ',' + decimal(entry.ratio);
    return joinRecords(records);
}

QByteArray ServerLists::selectedStocks(bool realTime) const
{
    // The header is "REAL " or "END " and the trading day as yyyyMMdd, then ';'. With empty_, only
    // the header is sent.
    const QByteArray day = tradingDay_.toString(u"yyyyMMdd").toLatin1();
    QByteArray payload = (realTime ? "REAL " : "END ") + day + ';';
    if (empty_)
        return payload;
    const quint64 stream = realTime ? kSelectRealStream : kSelectEndStream;
    SeededRandom random(universe_.seed(), stream);
    QList<QByteArray> records;
    // Each record is "code,n" with n from 1 to 4; the absent code gets 3.
    for (const Instrument* stock : drawStocks(stream, kSelectedRecords))
        records << stock->code + ',' + QByteArray::number(random.between(1, 4));
    records << absentCode() + ",3";
    return payload + joinRecords(records);
}

// Eleven sections are joined by ':', so the payload always holds ten colons. With empty_, every
// section is empty.
QByteArray ServerLists::pickLists() const
{
    constexpr int kSections = 11;
    QList<QByteArray> sections(kSections);
    if (!empty_) {
        SeededRandom random(universe_.seed(), kPickStream);
        // Section 1: decision and navigation ratios, every sign combination.
        QList<QByteArray> first;
        int i = 0;
        for (const Instrument* stock : drawStocks(kPickStream, 12)) {
            // Bits 0 and 1 of the index set the signs: indexes 0-3 give ++, -+, +- and --,
            // repeating every four.
            const double a = uniform(random, 0.1, 9.9) * ((i & 1) ? -1 : 1);
            const double b = uniform(random, 0.1, 9.9) * ((i & 2) ? -1 : 1);
            first << stock->code + ',' + decimal(a) + ',' + decimal(b);
            ++i;
        }
        first << absentCode() + ",1.00,1.00";
        sections[0] = joinRecords(first);
        // Sections 2-5, 10 and 11 list the stocks whose state says the same:
        // possible top, bottom, over-bought, over-sold, long, short.
        const std::pair<int, int> byState[] = {{1, 3}, {2, 4}, {3, 5}, {4, 6}, {9, 12}, {10, 13}};
        // The pairs are (section index, state), with up to eight stocks each. Only section index 1
        // also gets the absent code.
        for (const auto& [section, state] : byState) {
            QList<QByteArray> codes;
            for (const Instrument* stock : withState(state, 8))
                codes << stock->code;
            if (section == 1)
                codes << absentCode();
            sections[section] = joinRecords(codes);
        }
        // Sections 6-9: energy ratios over 3 and 6 days, positive then negative.
        for (int section = 5; section <= 8; ++section) {
            // Indexes 5 and 7 are positive, 6 and 8 negative. Each section draws its own ten
            // stocks from stream 22 plus its index.
            const double sign = (section % 2 == 1) ? 1.0 : -1.0;
            QList<QByteArray> records;
            for (const Instrument* stock : drawStocks(kPickStream + static_cast<quint64>(section), 10)) {
                records << stock->code + ',' + decimal(sign * uniform(random, 0.5, 30.0)) + ','
                               + decimal(uniform(random, -30.0, 30.0));
            }
            sections[section] = joinRecords(records);
        }
    }
    return sections.join(':');
}

QByteArray ServerLists::futuresSynthesis() const
{
    return futuresContract(0);
}

// Slot 0 is the synthesis table and slots 1-4 the contracts of kContracts; any other slot gives an
// empty payload.
QByteArray ServerLists::futuresContract(int slot) const
{
    if (slot < 0 || slot > static_cast<int>(std::size(kContracts)))
        return {};
    const bool synthesis = slot == 0;
    // A contract table opens with "code;", while the synthesis table opens directly with its row
    // count.
    QByteArray payload = synthesis ? QByteArray() : QByteArray(kContracts[slot - 1]) + ';';
    // With empty_, the table says zero rows.
    if (empty_)
        return payload + "0;";
    SeededRandom random(universe_.seed(), kFuturesStream + static_cast<quint64>(slot));
    const char* priceTexts[][2] = {{"多方格局", "多方格局"}, {"空方格局", "空方格局"}, {"盤整待變", "盘整待变"},
                                   {"短線偏多", "短线偏多"}, {"短線偏空", "短线偏空"}};
    const char* volumeTexts[][2] = {{"量增價漲", "量增价涨"}, {"量縮整理", "量缩整理"}, {"量增價跌", "量增价跌"},
                                    {"量平", "量平"}};
    const char* compositeTexts[][2] = {{"綜合偏多，逢低佈局", "综合偏多，逢低布局"},
                                       {"綜合偏空，逢高減碼", "综合偏空，逢高减码"},
                                       {"多空不明，觀望為宜", "多空不明，观望为宜"}};
    // Trade signals at a few rows; the others begin with a space.
    const std::pair<int, const char*> signals[] = {{1, "做多"}, {3, "平多做空"}, {5, "平空做多"}, {7, "平多"}};
    // Four values start between -20 and 20 and walk by -6 to 6 per row, clamped to [-35, 40]. Each
    // row steps before it is written, so row 0 is already one step away.
    int w1 = random.between(-20, 20), w2 = random.between(-20, 20);
    int composite = random.between(-20, 20), over = random.between(-20, 20);
    const auto step = [&random](int& value) { value = std::clamp(value + random.between(-6, 6), -35, 40); };
    QList<QByteArray> rows;
    // Rows 0-9 are nine timed rows and the forecast, whose time is -1. The draws follow one fixed
    // order, so adding or moving a draw changes every later row.
    for (int row = 0; row <= kSessionRows; ++row) {
        step(w1);
        step(w2);
        step(composite);
        step(over);
        const bool forecast = row == kSessionRows;
        const qint64 time = forecast ? -1 : sessionSeconds(kSessionStartMinutes + row * kRowMinutes);
        // A composite above 10 picks the first price text and one below -10 the second; between
        // them, a random one. Composite 12 gives index 0, and since 12 > 5 the overall text is
        // index 0 too.
        const auto& price1 = priceTexts[composite > 10 ? 0 : composite < -10 ? 1 : random.below(5)];
        const auto& price2 = priceTexts[random.below(5)];
        const auto& volume = volumeTexts[random.below(4)];
        const auto& overall = compositeTexts[composite > 5 ? 0 : composite < -5 ? 1 : 2];
        // Contract rows carry 0 for both walks and an empty second price text, and they get a
        // signal column.
        QByteArray line = QByteArray::number(time) + ',' + QByteArray::number(synthesis ? w1 : 0) + ','
                          + QByteArray::number(synthesis ? w2 : 0) + ',' + QByteArray::number(composite) + ','
                          + QByteArray::number(over) + ',' + text(price1[0], price1[1]) + ','
                          + (synthesis ? text(price2[0], price2[1]) : QByteArray());
        for (int energy = 0; energy < 4; ++energy)
            line += ',' + decimal(uniform(random, -100.0, 100.0));
        line += ',' + text(volume[0], volume[1]) + ',' + text(overall[0], overall[1]);
        if (!synthesis) {
            // Rows with no listed signal get a leading space and the wait text.
            QByteArray signal = ' ' + text("觀望", "观望");
            for (const auto& [at, what] : signals) {
                if (at == row)
                    signal = text(what, what);
            }
            line += ',' + signal;
        }
        rows << line;
    }
    // The row count, 10 here, comes before the rows.
    return payload + QByteArray::number(rows.size()) + ';' + joinRecords(rows);
}

// Only slots 1-4 have a history. The payload is "code;6;count;", then a heading row and, unless
// empty_, six event rows, so count is 7 or 1.
QByteArray ServerLists::futuresHistory(int slot, int round) const
{
    if (slot < 1 || slot > static_cast<int>(std::size(kContracts)))
        return {};
    QList<QByteArray> rows;
    rows << text("時間,狀態,價位,新倉量,平倉量,損益", "时间,状态,价位,新仓量,平仓量,损益");
    if (!empty_) {
        SeededRandom random(universe_.seed(), kFuturesStream + 10 + static_cast<quint64>(slot));
        // Index points: the index and small index futures, electronics, finance.
        const std::pair<int, int> levels[] = {{17000, 23000}, {800, 1300}, {1500, 2100}, {17000, 23000}};
        // The base level is drawn once per slot, and each row adds up to 150 either way.
        const int base = random.between(levels[slot - 1].first, levels[slot - 1].second);
        // Newest first. The first two rows hold no new or closed positions,
        // so a login does not raise the short-term alert.
        const struct {
            const char* time;
            const char* traditional;
            const char* simplified;
            int opened;
            int closed;
        } history[] = {
            {"13:40", "等待進場", "等待进场", 0, 0}, {"13:20", "持有多單", "持有多单", 0, 0},
            {"11:05", "平多做空", "平多做空", 1, 1}, {"10:10", "做多", "做多", 1, 0},
            {"09:30", "平空", "平空", 0, 1},         {"09:00", "做空", "做空", 1, 0},
        };
        for (auto entry : history) {
            // Asked again, the first contract has just opened a position.
            if (round > 0 && slot == 1 && QByteArray(entry.time) == "13:40")
                entry.opened = 1;
            // Profit is drawn only for rows that close a position; other rows get 0.
            const int profit = entry.closed != 0 ? random.between(-60, 80) : 0;
            rows << QByteArray(entry.time) + ',' + text(entry.traditional, entry.simplified) + ','
                        + QByteArray::number(base + random.between(-150, 150)) + ','
                        + QByteArray::number(entry.opened) + ',' + QByteArray::number(entry.closed) + ','
                        + QByteArray::number(profit);
        }
    }
    return QByteArray(kContracts[slot - 1]) + ";6;" + QByteArray::number(rows.size()) + ';' + joinRecords(rows);
}

// A header record "number,title,column names", then one record per drawn stock, then a record of
// zeros for the absent code.
QByteArray ServerLists::userPickList(int number) const
{
    QByteArray header = QByteArray::number(number) + ',';
    int columns = 0;
    // Lists 0 and 1 have fixed titles with 2 and 3 columns. A further list n has 1 + n % 4
    // columns, so list 2 has 3 and list 5 has 2.
    if (number == 0) {
        header += text("近日主力量能比排名,主力量能比,成交量(張)", "近日主力量能比排名,主力量能比,成交量(手)");
        columns = 2;
    } else if (number == 1) {
        header += text("大戶持股變化,大戶持股%,週變化,收盤價", "大户持股变化,大户持股%,周变化,收盘价");
        columns = 3;
    } else {
        // Further lists differ in their title and number of columns (1 to 4).
        columns = 1 + number % 4;
        header += text("自訂排行", "自订排行") + QByteArray::number(number);
        for (int column = 0; column < columns; ++column)
            header += ',' + text("指標", "指标") + QByteArray::number(column + 1);
    }
    QList<QByteArray> records{header};
    if (!empty_) {
        const quint64 stream = kUserPickStream + static_cast<quint64>(number);
        SeededRandom random(universe_.seed(), stream);
        // List 0 draws 20 stocks and the others 15, each from its own stream 26 + number.
        for (const Instrument* stock : drawStocks(stream, number == 0 ? 20 : 15)) {
            QByteArray record = stock->code + ',' + decimal(uniform(random, -20.0, 40.0));
            // From list 2 on, the first value plus columns - 1 more fill every column.
            if (number >= 2) {
                for (int column = 1; column < columns; ++column)
                    record += ',' + decimal(uniform(random, -10.0, 10.0));
                records << record;
                continue;
            }
            // List 0's second column is a volume. List 1's columns are a change and the close
            // price, priceUnits turned into dollars with 3 or 2 places, so 1234 in hundredths
            // becomes "12.34".
            record += ',' + (columns == 2 ? QByteArray::number(random.between(100, 90000))
                                          : decimal(uniform(random, -5.0, 5.0)));
            if (columns == 3)
                record += ',' + decimal(priceUnits(*stock, kPriceStream) / (inThousandths(*stock) ? 1000.0 : 100.0),
                                        inThousandths(*stock) ? 3 : 2);
            records << record;
        }
        // The absent row holds one "0" per column, three for list 1.
        QByteArray absent = absentCode();
        for (int column = 0; column < columns; ++column)
            absent += ",0";
        records << absent;
    }
    return joinRecords(records);
}

QByteArray ServerLists::conditionSearchResults() const
{
    if (empty_)
        return {};
    QList<QByteArray> codes;
    // Up to twelve draws from states_ with repeats dropped, so fewer than twelve codes can result;
    // the absent code follows them.
    SeededRandom random(universe_.seed(), kSearchStream);
    // Stocks that have a state, so the result list shows state texts.
    for (int i = 0; i < kSearchResults && !states_.empty(); ++i) {
        const QByteArray& code = states_[random.below(static_cast<quint32>(states_.size()))].first->code;
        if (!codes.contains(code))
            codes << code;
    }
    codes << absentCode();
    return joinRecords(codes);
}

// The payload starts with the slot and ';', and with empty_ that is all.
QByteArray ServerLists::rollingMessage(int slot) const
{
    QByteArray payload = QByteArray::number(slot) + ';';
    if (empty_)
        return payload;
    // Colour tags give blue-green-red: 0000FF is red, 008000 green,
    // FF0000 blue; a tag without digits is black.
    if (slot == 0) {
        // Both counts come from withState, so each is at most 15.
        return payload + "</C0000FF/>" + text("【示範】", "【示范】") + "</C000000/>"
               + text("行情均為模擬資料，僅供展示與測試。", "行情均为模拟数据，仅供展示与测试。") + "</C008000/>"
               + text("今日參考買進 ", "今日参考买进 ") + QByteArray::number(withState(1, kBuySellEach).size())
               + text(" 檔，參考賣出 ", " 档，参考卖出 ") + QByteArray::number(withState(2, kBuySellEach).size())
               + text(" 檔。", " 档。");
    }
    return payload + "</CFF0000/>" + text("系統公告：", "系统公告：") + "</C/>"
           + text("示範伺服器的資料每日重新產生。", "示范服务器的数据每日重新产生。");
}

// Twenty records "board,marker,sign,codes": boards 1-4 in order, each with the five rankings.
// Codes are drawn with replacement, so a list can repeat one, and a board with no members gets a
// record without codes.
QByteArray ServerLists::classLists() const
{
    // Board numbers 1-4: Shanghai A, Shenzhen A, Shanghai B, Shenzhen B;
    // each has energy ("'") and width ("&") rankings up and down, and an
    // amplitude ("g") ranking: twenty lists.
    const std::pair<uint16_t, uint8_t> boards[] = {
        {kKindShanghai, kBoardA}, {kKindShenzhen, kBoardA}, {kKindShanghai, kBoardB}, {kKindShenzhen, kBoardB}};
    const std::pair<char, char> rankings[] = {{'\'', '+'}, {'\'', '-'}, {'&', '+'}, {'&', '-'}, {'g', '+'}};
    QList<QByteArray> records;
    int list = 0;
    for (int board = 0; board < 4; ++board) {
        const auto members = universe_.select(boards[board].first, boards[board].second);
        for (const auto& [marker, sign] : rankings) {
            QByteArray record = QByteArray::number(board + 1) + ',' + marker + ',' + sign;
            if (!empty_ && !members.empty()) {
                // list advances for every record, including ones without codes, so each list keeps
                // its own stream.
                SeededRandom random(universe_.seed(), kClassListStream + static_cast<quint64>(list));
                for (int i = 0; i < kClassListMembers; ++i)
                    record += ',' + members[random.below(static_cast<quint32>(members.size()))]->code;
                // Only the first list, Shanghai A energy up, ends with the absent code.
                if (list == 0)
                    record += ',' + absentCode();
            }
            records << record;
            ++list;
        }
    }
    return joinRecords(records);
}

// Produces "2;count,key,title;" followed by "kind,rawCode;" per member. The count includes the
// trailing unknown member, so 12 drawn stocks make 13.
QByteArray ServerLists::commonStockList(int number) const
{
    const struct {
        const char* key;
        const char* traditional;
        const char* simplified;
    } lists[kCommonStockLists] = {
        {"1001", "【中線抄底今日起漲】藍轉黃+主力多+買入", "【中线抄底今日起涨】蓝转黄+主力多+买入"},
        {"1002", "【主力持續做多監控】黃色區主力7天做多", "【主力持续做多监控】黄色区主力7天做多"},
        {"S01", "新能源概念股", "新能源概念股"},
        {"S01", "半導體概念股", "半导体概念股"},
    };
    // The title comes from the number clamped to the table, while the draw stream uses the number
    // as given.
    const auto& list = lists[std::clamp(number, 0, kCommonStockLists - 1)];
    QList<QByteArray> members;
    if (!empty_) {
        for (const Instrument* stock : drawStocks(kCommonListStream + static_cast<quint64>(number), kCommonListMembers))
            members << QByteArray::number(stock->kind) + ',' + stock->rawCode;
        // A raw code no instrument of that kind has.
        members << (universe_.taiwan() ? QByteArray("96,9999") : QByteArray("1,699999"));
    }
    return "2;" + QByteArray::number(members.size()) + ',' + list.key + ',' + text(list.traditional, list.simplified)
           + ';' + joinRecords(members);
}

QByteArray ServerLists::spotMarketNames() const
{
    // Sub-type 3 with the spot market names, or just "3;" with empty_.
    QByteArray payload = "3;";
    if (!empty_)
        payload += text("1,華東農產品現貨;2,華北大宗商品現貨;3,西南有色金屬現貨",
                         "1,华东农产品现货;2,华北大宗商品现货;3,西南有色金属现货");
    return payload;
}

QByteArray ServerLists::exchanges() const
{
    // Sub-type 6 with the exchange names, or just "6;" with empty_.
    QByteArray payload = "6;";
    if (!empty_) {
        payload += text("01,上海期貨交易所;02,大連商品交易所;03,鄭州商品交易所;04,上海國際能源交易中心",
                        "01,上海期货交易所;02,大连商品交易所;03,郑州商品交易所;04,上海国际能源交易中心");
    }
    return payload;
}

// Order: energy ranking, user pick lists from the last number down to 0, search results, both
// rolling messages, mainland class lists, every common list, list 2 again, then the mainland spot
// markets and exchanges.
std::vector<ListReply> ServerLists::afterStockTable() const
{
    std::vector<ListReply> replies{{toByte(ReplyType::EnergyDay), energyRanking(true)}};
    // The terminal's user pick list window shows the list that came last:
    // list 0, whose title the menu item carries.
    for (int number = kUserPickLists - 1; number >= 0; --number)
        replies.push_back({toByte(ReplyType::UserPickList), userPickList(number)});
    replies.push_back({toByte(ReplyType::ConditionSearchResults), conditionSearchResults()});
    replies.push_back({toByte(ReplyType::RollingMessage), rollingMessage(0)});
    replies.push_back({toByte(ReplyType::RollingMessage), rollingMessage(1)});
    if (!universe_.taiwan())
        replies.push_back({toByte(ReplyType::ClassLists), classLists()});
    for (int number = 0; number < kCommonStockLists; ++number)
        replies.push_back({toByte(ReplyType::SubTypedList), commonStockList(number)});
    // A list sent again refills its entry and adds no node to the tree.
    replies.push_back({toByte(ReplyType::SubTypedList), commonStockList(2)});
    if (!universe_.taiwan()) {
        replies.push_back({toByte(ReplyType::SubTypedList), spotMarketNames()});
        replies.push_back({toByte(ReplyType::SubTypedList), exchanges()});
    }
    return replies;
}

// Taiwan only: the synthesis table, then for each slot 1-4 its contract table followed by its
// history; round is passed on to the histories.
std::vector<ListReply> ServerLists::futuresTables(int round) const
{
    if (!universe_.taiwan())
        return {};
    std::vector<ListReply> replies{{toByte(ReplyType::FuturesSynthesis), futuresSynthesis()}};
    for (int slot = 1; slot <= 4; ++slot) {
        replies.push_back({toByte(ReplyType::FuturesContract), futuresContract(slot)});
        replies.push_back({toByte(ReplyType::FuturesHistory), futuresHistory(slot, round)});
    }
    return replies;
}

} // namespace qdx
