#pragma once
// The demo server's instruments: a fictional but plausible universe for one
// region, built from a seed. The same (region, seed) always gives the same
// instruments in the same order with the same names, so tests and demos can
// rely on a table without shipping one.
//
// China: Shanghai (kind 1) and Shenzhen (kind 2) indices, A and B shares,
// funds, bonds, convertibles, repos and others; index futures and options
// (kind 3); commodity futures of four exchanges (kind 4); spot contracts of
// three spot markets (kind 5); foreign indices, currencies and metals (176).
// Taiwan: listed (96) and over-the-counter (128) stocks, indices and index
// futures (160), index futures quoted abroad (168), foreign instruments (176).
//
// Names are in the region's code page: GB2312 in China, Big5 in Taiwan.
#include "core/text/code_page.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qdx {

// Instrument kinds of the stock table.
enum InstrumentKind : uint16_t {
    kKindShanghai = 1,
    kKindShenzhen = 2,
    kKindIndexProduct = 3,
    kKindFutures = 4,
    kKindSpot = 5,
    kKindListed = 96,
    kKindOverTheCounter = 128,
    kKindTaiwanIndex = 160,
    kKindIndexAbroad = 168,
    kKindForeign = 176,
};

// China sub-markets of kinds 1 and 2.
enum StockBoard : uint8_t {
    kBoardIndex = 0, kBoardA = 1, kBoardB = 2, kBoardFund = 3,
    kBoardBond = 4, kBoardConvertible = 5, kBoardRepo = 6, kBoardOther = 7,
};

// One line of the industry class lists of the configuration reply: the code
// and the name in both scripts. A detailed class's code begins with the code
// of its group, which is how the terminal finds a stock's group.
struct IndustryClass {
    const char* code;
    const char* traditional;
    const char* simplified;
};

std::span<const IndustryClass> industryGroups();
// An instrument's classNo is 1-based into this list.
std::span<const IndustryClass> industryClasses();
// The class that holds exactly kShowcaseClassSize shares of the server's
// universe (the one built with its showcase) in either region, so the class
// ranking has a case to show whatever the seed.
int showcaseClassNo();
inline constexpr int kShowcaseClassSize = 10;

struct Instrument {
    uint16_t kind = 0;
    uint8_t market = 0;       // China: sub-market; Taiwan stocks: category 1-20
    uint8_t classNo = 0;      // 1-based into industryClasses(), 0 none
    uint8_t decimals = 2;
    QByteArray rawCode;       // the exchange code, [0-9A-Za-z] only
    QByteArray code;          // the table key: China prefix byte + raw code; Taiwan raw code
    QByteArray name;          // region code page, 2 to 31 bytes, no ',' '.' ';' or control bytes
};

// The stock record the terminal builds for an instrument from the long-form
// table: what a test or benchmark needs to show the instrument's bars.
struct STOCK_NAME;
STOCK_NAME stockRecordOf(const Instrument& instrument);

// The prefix byte a China-mode code begins with: the kind's base plus the
// market. 0 for the Taiwan kinds, which have none.
uint8_t prefixByteFor(uint16_t kind, uint8_t market);

class InstrumentUniverse {
public:
    // size > 0 makes the universe that large: more shares (and in Taiwan
    // warrants) from the unused codes of their ranges, or fewer drawn shares;
    // the instruments that are always present stay. 0 keeps the seed's.
    // With showcase, Taiwan also gets a few warrants, bond futures and index
    // futures, so the charts' warrant ticks and bond settlement days and the
    // trading page's futures bands can be seen without a larger universe; they count in size and are never dropped. The
    // server always asks for them; without them the universe is exactly the
    // seed's, whose bytes tests and cache files depend on.
    InstrumentUniverse(bool taiwan, quint32 seed, int size = 0, bool showcase = false);

    bool taiwan() const { return taiwan_; }
    quint32 seed() const { return seed_; }
    CodePage codePage() const { return taiwan_ ? CodePage::Big5 : CodePage::Gb2312; }

    // In table order: grouped by kind and market, each group sorted by code,
    // so a China table is already in the order the terminal sorts it into.
    const std::vector<Instrument>& instruments() const { return instruments_; }

    // By table key; nothing when absent.
    const Instrument* find(QByteArrayView code) const;

    // Instruments of a kind (and market, unless -1), in table order.
    std::vector<const Instrument*> select(uint16_t kind, int market = -1) const;

    // Well-formed codes in the table's key form that no instrument has, for
    // lists that must show how the terminal skips unknown codes.
    QList<QByteArray> absentCodes() const;

    // Text in the region's script and code page.
    QByteArray text(const char* traditional, const char* simplified) const;

private:
    void buildChina();
    void buildTaiwan();
    void addTaiwanShowcase();
    void addExtras(size_t count);
    void dropShares(size_t count);
    void placeShowcaseClass();
    void add(Instrument instrument);

    bool taiwan_;
    quint32 seed_;
    std::vector<Instrument> instruments_;
    QHash<QByteArray, qsizetype> index_;
};

} // namespace qdx
