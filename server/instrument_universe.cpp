/*
 * Builds a seeded, repeatable list of simulated instruments for either a China or a Taiwan market,
 * and answers lookups on it. Shares are sampled from code ranges and named by NameMaker from
 * syllable tables. Indexes, futures, repos, spot and foreign instruments come from fixed tables.
 * Everything is drawn from one SeededRandom stream in call order, so reordering any builder call
 * changes every later code and name. The constructor builds, optionally adds the Taiwan showcase,
 * grows or shrinks to the requested size, sorts, places the showcase class and only then builds
 * the code index that find relies on.
 */
#include "instrument_universe.h"

#include "core/market/stock_name.h"
#include "seeded_random.h"

#include <QSet>
#include <algorithm>
#include <initializer_list>

namespace qdx {

namespace {

// Each class code in kClasses begins with its group's two-digit code here, e.g. class "0401" sits
// in group "04".
constexpr IndustryClass kGroups[] = {
    {"01", "金融", "金融"}, {"02", "電子", "电子"}, {"03", "化工", "化工"}, {"04", "鋼鐵", "钢铁"},
    {"05", "醫藥", "医药"}, {"06", "能源", "能源"}, {"07", "地產", "地产"}, {"08", "消費", "消费"},
};

// Industry class numbers elsewhere are 1-based positions in this table: class 1 is "0101", class 9
// is "0401", and the last entry, position 22, is the showcase class returned by showcaseClassNo().
constexpr IndustryClass kClasses[] = {
    {"0101", "銀行", "银行"},         {"0102", "保險", "保险"},         {"0103", "證券", "证券"},
    {"0201", "半導體", "半导体"},     {"0202", "電腦週邊", "电脑周边"}, {"0203", "通信設備", "通信设备"},
    {"0301", "塑膠", "塑胶"},         {"0302", "化纖", "化纤"},         {"0401", "鋼鐵", "钢铁"},
    {"0402", "有色金屬", "有色金属"}, {"0501", "化學製藥", "化学制药"}, {"0502", "中藥", "中药"},
    {"0503", "醫療器材", "医疗器械"}, {"0601", "煤炭", "煤炭"},         {"0602", "石油", "石油"},
    {"0603", "電力", "电力"},         {"0701", "房地產", "房地产"},     {"0702", "物業管理", "物业管理"},
    {"0801", "食品飲料", "食品饮料"}, {"0802", "家電", "家电"},         {"0803", "零售", "零售"},
    {"0804", "示範類股", "示范类股"},
};
// Names draw their class from all but the last, the showcase class, which is
// given to its shares after the universe is built.
constexpr int kClassCount = static_cast<int>(std::size(kClasses)) - 1;

// Name syllables. Every character is in GB2312 (China) or Big5 (Taiwan).
constexpr char16_t kChinaFirst[] = u"华中东海金兴长新天大国宏恒泰信通远安龙鑫南江山明光正阳嘉瑞丰盛康德永隆";
constexpr char16_t kChinaSecond[] = u"达源发利泰运鼎宇丰成润威诚星辉联创瑞和昌嘉富荣汇鸿";
// The Taiwan tables are read only when NameMaker is built with taiwan set to true.
constexpr char16_t kTaiwanFirst[] = u"台大中華新國東南聯友宏長遠光正建欣泰永裕統榮昇嘉益晶亞富開兆";
constexpr char16_t kTaiwanSecond[] = u"灣積達通塑泥化電華興豐益隆利信宇碩鼎揚群茂寶德";

// A name ending and the industry class it suggests (0: any class).
struct Ending {
    // A zero-terminated UTF-16 literal that is appended to a two-syllable stem.
    const char16_t* text;
    // 1-based position in kClasses; 0 makes draw pick a random class from 1 to kClassCount
    // instead.
    int classNo;
};

// Long endings, used for 80% of China names (shape 20..99); the entries with class 0 get a random
// non-showcase class.
constexpr Ending kChinaEndings[] = {
    {u"银行", 1},  {u"保险", 2},  {u"证券", 3},  {u"微电", 4},  {u"芯片", 4},  {u"科技", 5},
    {u"信息", 5},  {u"通信", 6},  {u"塑胶", 7},  {u"化纤", 8},  {u"钢铁", 9},  {u"有色", 10},
    {u"药业", 11}, {u"制药", 11}, {u"中药", 12}, {u"医疗", 13}, {u"煤业", 14}, {u"石化", 15},
    {u"电力", 16}, {u"能源", 16}, {u"地产", 17}, {u"置业", 17}, {u"物业", 18}, {u"食品", 19},
    {u"酒业", 19}, {u"电器", 20}, {u"商贸", 21}, {u"百货", 21}, {u"股份", 0},  {u"实业", 0},
    {u"集团", 0},  {u"控股", 0},  {u"发展", 0},
};
// Single-character endings, used when shape is below 20, i.e. for 20% of China names.
constexpr Ending kChinaShortEndings[] = {
    {u"钢", 9}, {u"药", 11}, {u"油", 15}, {u"电", 16}, {u"酒", 19}, {u"纸", 0},
};
// Two-character endings, used for 30% of Taiwan names (shape 70..99); Taiwan names carry no class.
constexpr const char16_t* kTaiwanEndings[] = {
    u"金控", u"銀行", u"建設", u"電子", u"科技", u"生技", u"航運", u"紡織",
    u"食品", u"塑膠", u"鋼鐵", u"證券", u"光電", u"電機", u"營造", u"精密",
};
// Single characters, used for 35% of Taiwan names (shape 35..69); tableLength counts them up to
// the terminating zero.
constexpr char16_t kTaiwanShortEndings[] = u"電科光化鋼紡航創";

// Forty themes that indices cycles through; the 41st index of a region reuses the first theme with
// "2" in place of the "指数" suffix.
constexpr const char16_t* kChinaIndexThemes[] = {
    u"综合", u"成份", u"工业", u"商业", u"地产", u"公用", u"红利", u"治理", u"责任", u"消费",
    u"医药", u"金融", u"能源", u"材料", u"信息", u"电信", u"可选", u"主要", u"中小", u"新兴",
    u"价值", u"成长", u"周期", u"基建", u"环保", u"军工", u"农业", u"资源", u"龙头", u"民企",
    u"国企", u"央企", u"创新", u"低波", u"等权", u"全指", u"精选", u"优势", u"高贝", u"基本",
};

// Shares that are always present, whatever the seed; a smaller universe
// (--instruments) never drops them.
constexpr int kShanghaiAnchors[] = {600000, 600036, 600519, 601318};
// Bare numbers; digits(code, 6) pads them, so 1 becomes "000001".
constexpr int kShenzhenAnchors[] = {1, 2, 858, 2594};
// Lies inside range(300001, 300999), so it may also be drawn and is then deduplicated by sample.
constexpr int kChiNextAnchors[] = {300750};
// All of these lie in 1101-2999, the part of the listed pool below 3000.
constexpr int kListedAnchors[] = {1101, 1216, 1301, 2002, 2317, 2330, 2412, 2454, 2881, 2882};
// Each has a hundred not divisible by 3 (31, 53, 64, 80), so each falls in the over-the-counter
// pool, matching inTaiwanBoard.
constexpr int kOverTheCounterAnchors[] = {3105, 5347, 6488, 8069};

// One commodity futures product; every product yields one contract per entry of kFuturesMonths.
struct Product {
    const char* code;       // two letters after the exchange number
    const char16_t* name;
    // Copied into the Instrument's decimals field.
    uint8_t decimals;
};

struct Exchange {
    // Joined with the product code and month to form the raw code, e.g. "01" + "cu" + "2407" gives
    // "01cu2407".
    const char* number;     // first two characters of every contract's raw code
    // Market of every contract of this exchange, passed to prefixByteFor through add.
    uint8_t market;
    std::initializer_list<Product> products;
};

// Four exchanges with 6, 6, 6 and 3 products; at six months each they yield 126 futures contracts.
const Exchange kFuturesExchanges[] = {
    {"01", 1, {{"cu", u"沪铜", 0}, {"al", u"沪铝", 0}, {"zn", u"沪锌", 0}, {"au", u"沪金", 2},
               {"ag", u"沪银", 0}, {"rb", u"螺纹", 0}}},
    {"02", 1, {{"jd", u"鸡蛋", 0}, {"pp", u"聚丙烯", 0}, {"eg", u"乙二醇", 0}, {"cs", u"淀粉", 0},
               {"jm", u"焦煤", 1}, {"lh", u"生猪", 0}}},
    {"03", 1, {{"SR", u"白糖", 0}, {"CF", u"棉花", 0}, {"MA", u"甲醇", 0}, {"RM", u"菜粕", 0},
               {"FG", u"玻璃", 0}, {"OI", u"菜油", 0}}},
    {"04", 3, {{"sc", u"原油", 1}, {"lu", u"低硫油", 0}, {"bc", u"国际铜", 0}}},
};
constexpr const char* kFuturesMonths[] = {"2407", "2408", "2409", "2410", "2411", "2412"};
// Each of the four index futures gets one contract per month here, 16 in all.
constexpr const char* kIndexFuturesMonths[] = {"2406", "2407", "2409", "2412"};

// A fixed instrument: buildChina and the China-only tables read simplified, the Taiwan builders
// read traditional, so each table fills only the field its reader uses.
struct Fixed {
    const char* code;
    const char16_t* traditional;
    const char16_t* simplified;
    uint8_t market;
    uint8_t decimals;
};

// Used by both builders, so both name forms are filled; markets 0, 1 and 2 carry 2, 4 and 2
// decimals respectively.
constexpr Fixed kForeign[] = {
    {"USIND", u"美國工業指數", u"美国工业指数", 0, 2}, {"USTEC", u"美國科技指數", u"美国科技指数", 0, 2},
    {"USCMP", u"美國綜合指數", u"美国综合指数", 0, 2}, {"JPIDX", u"日本指數", u"日本指数", 0, 2},
    {"HKIDX", u"香港指數", u"香港指数", 0, 2},         {"UKIDX", u"英國指數", u"英国指数", 0, 2},
    {"DEIDX", u"德國指數", u"德国指数", 0, 2},         {"FRIDX", u"法國指數", u"法国指数", 0, 2},
    {"KRIDX", u"韓國指數", u"韩国指数", 0, 2},         {"SGIDX", u"新加坡指數", u"新加坡指数", 0, 2},
    {"USDCNY", u"美元人民幣", u"美元人民币", 1, 4},     {"EURUSD", u"歐元美元", u"欧元美元", 1, 4},
    {"USDJPY", u"美元日圓", u"美元日元", 1, 4},         {"GBPUSD", u"英鎊美元", u"英镑美元", 1, 4},
    {"AUDUSD", u"澳幣美元", u"澳元美元", 1, 4},         {"USDHKD", u"美元港幣", u"美元港币", 1, 4},
    {"USDCHF", u"美元瑞郎", u"美元瑞郎", 1, 4},         {"EURJPY", u"歐元日圓", u"欧元日元", 1, 4},
    {"XAUUSD", u"現貨黃金", u"现货黄金", 2, 2},         {"XAGUSD", u"現貨白銀", u"现货白银", 2, 2},
    {"XPTUSD", u"現貨鉑金", u"现货铂金", 2, 2},         {"XPDUSD", u"現貨鈀金", u"现货钯金", 2, 2},
};

// Repo entries with three decimals; the code is used as given, with no sampling.
constexpr Fixed kChinaRepos[] = {
    {"204001", nullptr, u"GC001", kBoardRepo, 3}, {"204002", nullptr, u"GC002", kBoardRepo, 3},
    {"204003", nullptr, u"GC003", kBoardRepo, 3}, {"204004", nullptr, u"GC004", kBoardRepo, 3},
    {"204007", nullptr, u"GC007", kBoardRepo, 3}, {"204014", nullptr, u"GC014", kBoardRepo, 3},
    {"204028", nullptr, u"GC028", kBoardRepo, 3}, {"204091", nullptr, u"GC091", kBoardRepo, 3},
    {"204182", nullptr, u"GC182", kBoardRepo, 3},
};
// Same shape as kChinaRepos, under the Shenzhen kind.
constexpr Fixed kShenzhenRepos[] = {
    {"131810", nullptr, u"R-001", kBoardRepo, 3}, {"131811", nullptr, u"R-002", kBoardRepo, 3},
    {"131800", nullptr, u"R-003", kBoardRepo, 3}, {"131809", nullptr, u"R-004", kBoardRepo, 3},
    {"131801", nullptr, u"R-007", kBoardRepo, 3}, {"131802", nullptr, u"R-014", kBoardRepo, 3},
    {"131803", nullptr, u"R-028", kBoardRepo, 3}, {"131805", nullptr, u"R-091", kBoardRepo, 3},
    {"131806", nullptr, u"R-182", kBoardRepo, 3},
};

// Spot contracts, by spot market 1..3.
constexpr const char16_t* kSpotGoods[3][8] = {
    {u"生猪", u"榨菜", u"柑橘", u"大米", u"茶叶", u"花椒", u"蚕丝", u"魔芋"},
    {u"螺纹钢材", u"焦炭", u"动力煤", u"玉米", u"大豆", u"尿素", u"纯碱", u"原盐"},
    {u"电解铜", u"电解铝", u"锌锭", u"铅锭", u"锡锭", u"镍板", u"白银", u"钯金"},
};
// Joined with a three-digit serial, so market 1's first spot contract is "NF001".
constexpr const char* kSpotPrefixes[3] = {"NF", "DZ", "YS"};

// Market 0 entries have 2 decimals and market 1 entries 0 decimals; all are added under
// kKindTaiwanIndex.
constexpr Fixed kTaiwanIndexProducts[] = {
    {"0000", u"加權指數", nullptr, 0, 2},   {"0001", u"電子類指數", nullptr, 0, 2},
    {"0002", u"金融類指數", nullptr, 0, 2}, {"0003", u"櫃買指數", nullptr, 0, 2},
    {"0004", u"未含金電", nullptr, 0, 2},   {"0005", u"傳產類指數", nullptr, 0, 2},
    {"A001", u"台指期近", nullptr, 1, 0},   {"A002", u"台指期次", nullptr, 1, 0},
    {"A003", u"台指期季", nullptr, 1, 0},   {"A004", u"電子期近", nullptr, 1, 0},
    {"A005", u"電子期次", nullptr, 1, 0},   {"A006", u"電子期季", nullptr, 1, 0},
    {"A007", u"金融期近", nullptr, 1, 0},   {"A008", u"金融期次", nullptr, 1, 0},
    {"A009", u"金融期季", nullptr, 1, 0},   {"B001", u"小台指近", nullptr, 1, 0},
    {"B002", u"小台指次", nullptr, 1, 0},   {"B003", u"小台指季", nullptr, 1, 0},
};
// Added under kKindIndexAbroad in market 0 with one decimal.
constexpr Fixed kTaiwanAbroad[] = {
    {"STWN1", u"摩台近月", nullptr, 0, 1}, {"STWN2", u"摩台次月", nullptr, 0, 1},
    {"STWN3", u"摩台季月", nullptr, 0, 1}, {"STWN4", u"摩台遠季", nullptr, 0, 1},
};

// Taiwan stock category by the first two digits of the code: 1 cement ...
// 13 electronics ... 20 others.
uint8_t taiwanCategory(int code)
{
    // The first two digits of a four-digit code: 1216 gives 12, which the next branch maps to
    // category 2; 2330 gives 23, which the switch maps to 13.
    const int head = code / 100;
    if (head >= 11 && head <= 22)
        return static_cast<uint8_t>(head - 10);
    // Heads not covered by 11..22 or by a listed case, such as 30000 and above (head 300 and up),
    // fall to category 20.
    switch (head) {
    case 23: case 24: case 30: case 31: case 32: case 33: case 34: case 35: case 36:
    case 37: case 38: case 49: case 52: case 53: case 54: case 61: case 62: case 80: case 81:
        return 13;
    case 25: case 55: return 14;
    case 26: case 56: return 15;
    case 27: case 57: return 16;
    case 28: case 58: return 17;
    case 29: case 59: return 18;
    case 41: case 47: case 65: return 19;
    default: return 20;
    }
}

// Precondition: index is below tableLength(table); every caller draws it with
// below(tableLength(...)).
QChar charOf(const char16_t* table, quint32 index) { return QChar(table[index]); }

// Counts characters up to the terminating zero of a u"" literal, so the tables can grow without a
// separate count.
quint32 tableLength(const char16_t* table)
{
    quint32 n = 0;
    while (table[n] != 0)
        ++n;
    return n;
}

// count distinct values of candidates, in ascending order, plus the anchors,
// which are always present. Selection sampling: one draw per candidate until
// enough are taken, each kept with probability needed / remaining.
std::vector<int> sample(SeededRandom& random, const std::vector<int>& candidates, int count,
                        std::span<const int> anchors)
{
    // Anchors go in first whether or not they are among the candidates; an anchor also drawn is
    // removed by unique below, so the result can hold fewer than count plus the number of anchors.
    std::vector<int> chosen(anchors.begin(), anchors.end());
    int needed = count;
    const auto total = static_cast<int>(candidates.size());
    for (int i = 0; i < total && needed > 0; ++i) {
        // below(total - i) gives 0..total-i-1, so the candidate is kept with probability needed /
        // remaining. With 4 candidates and count 2 the first is kept on a draw of 0 or 1 of 0..3.
        // Once needed equals remaining every draw keeps, so exactly min(count, total) are taken.
        // The loop stops when needed reaches 0, so the number of draws consumed varies.
        if (static_cast<int>(random.below(static_cast<quint32>(total - i))) < needed) {
            chosen.push_back(candidates[static_cast<size_t>(i)]);
            --needed;
        }
    }
    // Sorting then erasing adjacent equals leaves ascending, distinct codes.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

// Lets callers pass anchors as a brace list or none at all.
std::vector<int> sample(SeededRandom& random, const std::vector<int>& candidates, int count,
                        std::initializer_list<int> anchors = {})
{
    return sample(random, candidates, count, std::span<const int>(anchors.begin(), anchors.size()));
}

// Inclusive of both ends: range(1, 3) gives 1, 2, 3.
std::vector<int> range(int low, int high)
{
    std::vector<int> values;
    values.reserve(static_cast<size_t>(high - low + 1));
    for (int v = low; v <= high; ++v)
        values.push_back(v);
    return values;
}

// Left-pads with zeros to width; a longer number is kept whole, since rightJustified does not
// truncate by default.
QByteArray digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

// Draws names from syllable tables, avoiding repeats where it can.
class NameMaker {
public:
    // Holds a reference to the builder's stream, so each name drawn moves every later draw in that
    // stream.
    NameMaker(SeededRandom& random, bool taiwan) : random_(random), taiwan_(taiwan) {}

    // A company name and, in China, the class its ending suggests.
    QString company(int& classNo)
    {
        // Up to 12 draws to find an unused name; after that the last draw is returned even if
        // repeated, and classNo is the one from that last draw.
        QString name;
        for (int attempt = 0; attempt < 12; ++attempt) {
            name = draw(classNo);
            if (!used_.contains(name))
                break;
        }
        used_.insert(name);
        return name;
    }

    // Two syllables, for names built around them.
    QString stem()
    {
        // One character from each table, two draws from the stream.
        const char16_t* first = taiwan_ ? kTaiwanFirst : kChinaFirst;
        const char16_t* second = taiwan_ ? kTaiwanSecond : kChinaSecond;
        return QString(charOf(first, random_.below(tableLength(first))))
               + charOf(second, random_.below(tableLength(second)));
    }

private:
    QString draw(int& classNo)
    {
        // The stem is drawn before the shape, and this draw order is part of what a seed yields.
        const QString base = stem();
        // shape is 0..99 and selects the ending kind by percentage.
        const int shape = static_cast<int>(random_.below(100));
        if (taiwan_) {
            // Taiwan names carry no class; stocks() ignores it anyway.
            classNo = 0;
            if (shape < 35)
                return base;
            if (shape < 70)
                return base + charOf(kTaiwanShortEndings, random_.below(tableLength(kTaiwanShortEndings)));
            return base + QString::fromUtf16(kTaiwanEndings[random_.below(std::size(kTaiwanEndings))]);
        }
        const Ending ending = shape < 20 ? kChinaShortEndings[random_.below(std::size(kChinaShortEndings))]
                                         : kChinaEndings[random_.below(std::size(kChinaEndings))];
        // An ending with class 0 gets 1 + below(21), i.e. 1..21, so the showcase class 22 is never
        // drawn.
        classNo = ending.classNo != 0 ? ending.classNo : 1 + static_cast<int>(random_.below(kClassCount));
        return base + QString::fromUtf16(ending.text);
    }

    SeededRandom& random_;
    bool taiwan_;
    // Every name returned by company; stem() does not record its results here.
    QSet<QString> used_;
};

} // namespace

std::span<const IndustryClass> industryGroups() { return kGroups; }
std::span<const IndustryClass> industryClasses() { return kClasses; }
// The showcase class is the last table entry, so its number equals the table size.
int showcaseClassNo() { return static_cast<int>(std::size(kClasses)); }

// Builds a base character per kind plus the market, e.g. kKindShanghai with market 1 gives '1'.
// Any other kind returns 0, which add treats as no prefix.
uint8_t prefixByteFor(uint16_t kind, uint8_t market)
{
    switch (kind) {
    case kKindShanghai: return static_cast<uint8_t>('0' + market);
    case kKindShenzhen: return static_cast<uint8_t>('P' + market);
    case kKindIndexProduct: return static_cast<uint8_t>('p' + market);
    case kKindFutures: return static_cast<uint8_t>(0x90 + market);
    case kKindSpot: return static_cast<uint8_t>(0x94 + market);
    case kKindForeign: return static_cast<uint8_t>(0xB0 + market);
    default: return 0;
    }
}

InstrumentUniverse::InstrumentUniverse(bool taiwan, quint32 seed, int size, bool showcase)
    : taiwan_(taiwan), seed_(seed)
{
    // Taiwan and China use different random streams, tables and code shapes.
    if (taiwan_)
        buildTaiwan();
    else
        buildChina();
    // Only Taiwan adds showcase instruments; placeShowcaseClass below runs for both when showcase
    // is set.
    if (taiwan_ && showcase)
        addTaiwanShowcase();
    // A size of 0 or less keeps the seed's universe. A larger size fills the gap with addExtras, a
    // smaller one removes shares with dropShares, which may remove fewer if too few non-anchor
    // shares exist.
    if (size > 0 && static_cast<size_t>(size) > instruments_.size())
        addExtras(static_cast<size_t>(size) - instruments_.size());
    else if (size > 0)
        dropShares(instruments_.size() - static_cast<size_t>(size));
    // China keys begin with a prefix byte that rises with kind and market,
    // so a plain byte order groups them as the terminal's run sort expects.
    // Taiwan keys have none: order by kind, foreign instruments by market.
    const bool byKind = taiwan_;
    // Stable, so instruments that compare equal keep their build order. For China only code is
    // compared, and the prefix byte inside code does the grouping.
    std::stable_sort(instruments_.begin(), instruments_.end(), [byKind](const Instrument& a, const Instrument& b) {
        if (byKind) {
            if (a.kind != b.kind)
                return a.kind < b.kind;
            if (a.kind == kKindForeign && a.market != b.market)
                return a.market < b.market;
        }
        return a.code < b.code;
    });
    // Runs after the sort because it picks shares by their sorted position.
    if (showcase)
        placeShowcaseClass();
    // The index stores positions into instruments_, so it is built last; any later reorder or
    // removal would leave it pointing at the wrong entries.
    index_.reserve(static_cast<qsizetype>(instruments_.size()));
    for (size_t i = 0; i < instruments_.size(); ++i)
        index_.insert(instruments_[i].code, static_cast<qsizetype>(i));
}

// Gives the showcase class to evenly spaced shares, overriding the class their name ending
// suggested.
void InstrumentUniverse::placeShowcaseClass()
{
    // Spread over the Shanghai A shares (China) or the listed companies
    // (Taiwan), in table order, so the choice does not depend on the seed's
    // random stream.
    std::vector<Instrument*> shares;
    for (Instrument& instrument : instruments_) {
        const bool share = taiwan_ ? instrument.kind == kKindListed
                                   : instrument.kind == kKindShanghai && instrument.market == kBoardA;
        if (share)
            shares.push_back(&instrument);
    }
    // With fewer shares than kShowcaseClassSize no share is changed.
    if (shares.size() < static_cast<size_t>(kShowcaseClassSize))
        return;
    // Takes the middle of each of kShowcaseClassSize equal slices: with 100 shares and a class
    // size of 4, step is 25 and the picks are positions 12, 37, 62 and 87.
    const size_t step = shares.size() / kShowcaseClassSize;
    for (int i = 0; i < kShowcaseClassSize; ++i)
        shares[static_cast<size_t>(i) * step + step / 2]->classNo = static_cast<uint8_t>(showcaseClassNo());
}

// Both forms arrive as UTF-8; the one for this market is encoded in the universe's code page.
QByteArray InstrumentUniverse::text(const char* traditional, const char* simplified) const
{
    return encodeCodePage(QString::fromUtf8(taiwan_ ? traditional : simplified), codePage());
}

// Takes the instrument by value and fills its code. China prepends the prefix byte to rawCode;
// Taiwan, and China kinds without a prefix, use rawCode as the code.
void InstrumentUniverse::add(Instrument instrument)
{
    const uint8_t prefix = taiwan_ ? 0 : prefixByteFor(instrument.kind, instrument.market);
    instrument.code = prefix != 0 ? QByteArray(1, static_cast<char>(prefix)) + instrument.rawCode
                                  : instrument.rawCode;
    instruments_.push_back(std::move(instrument));
}

// Every sample and name draw below consumes this one stream in sequence, so inserting or
// reordering a call changes all later codes and names for the same seed.
void InstrumentUniverse::buildChina()
{
    SeededRandom random(seed_, 0xC41A);
    NameMaker names(random, false);
    const CodePage page = codePage();

    // Pads the code to six digits; the Instrument's code field is left empty for add to fill.
    const auto stock = [&](uint16_t kind, uint8_t market, uint8_t decimals, int code, const QString& name,
                           int classNo) {
        add(Instrument{kind, market, static_cast<uint8_t>(classNo), decimals, digits(code, 6),
                       {}, encodeCodePage(name, page)});
    };
    // With a tail, the drawn name keeps its first two characters (the stem) and takes the tail,
    // e.g. a B share becomes stem + "B股". The name is still drawn, so the stream advances the same
    // way.
    const auto companies = [&](uint16_t kind, uint8_t market, uint8_t decimals, const std::vector<int>& codes,
                               const QString& tail) {
        for (const int code : codes) {
            int classNo = 0;
            QString name = names.company(classNo);
            if (!tail.isEmpty())
                name = name.left(2) + tail;
            // Only shares belong to an industry.
            stock(kind, market, decimals, code, name, market == kBoardA || market == kBoardB ? classNo : 0);
        }
    };
    // theme counts names made in this call: names 1-40 end in "指数", names 41-80 reuse the themes
    // ending in "2", and so on.
    const auto indices = [&](uint16_t kind, const std::vector<int>& codes, const QString& region) {
        size_t theme = 0;
        for (const int code : codes) {
            const size_t round = theme / std::size(kChinaIndexThemes);
            QString name = region + QString::fromUtf16(kChinaIndexThemes[theme % std::size(kChinaIndexThemes)]);
            name += round == 0 ? QStringLiteral("指数") : QString::number(round + 1);
            stock(kind, kBoardIndex, 2, code, name, 0);
            ++theme;
        }
    };
    // Names from the code's last four digits: bond 10001 becomes "国债0001".
    const auto plain = [&](uint16_t kind, uint8_t market, uint8_t decimals, const std::vector<int>& codes,
                           const QString& head) {
        for (const int code : codes)
            stock(kind, market, decimals, code, head + QString::number(code % 10000).rightJustified(4, u'0'), 0);
    };
    // Fixed tables use their codes as given, with no draws from the stream.
    const auto fixed = [&](uint16_t kind, std::span<const Fixed> items) {
        for (const Fixed& item : items) {
            add(Instrument{kind, item.market, 0, item.decimals, QByteArray(item.code), {},
                           encodeCodePage(QString::fromUtf16(item.simplified), page)});
        }
    };

    // Shanghai.
    indices(kKindShanghai, sample(random, range(1, 999), 30, {1, 16, 300}), QStringLiteral("沪"));
    // 1450 codes sampled from the 4000 of 600000-603999, plus the four anchors, which are always
    // kept.
    companies(kKindShanghai, kBoardA, 2, sample(random, range(600000, 603999), 1450, kShanghaiAnchors),
              {});
    companies(kKindShanghai, kBoardB, 3, sample(random, range(900901, 900960), 48), QStringLiteral("B股"));
    // Funds come from two ranges joined into one pool of 99 + 981 codes, from which 100 are
    // sampled.
    std::vector<int> shanghaiFunds = range(500001, 500099);
    const std::vector<int> etfs = range(510010, 510990);
    shanghaiFunds.insert(shanghaiFunds.end(), etfs.begin(), etfs.end());
    companies(kKindShanghai, kBoardFund, 3, sample(random, shanghaiFunds, 100), QStringLiteral("基金"));
    plain(kKindShanghai, kBoardBond, 2, sample(random, range(10001, 19999), 60), QStringLiteral("国债"));
    companies(kKindShanghai, kBoardConvertible, 2, sample(random, range(110001, 113999), 40), QStringLiteral("转债"));
    fixed(kKindShanghai, kChinaRepos);
    companies(kKindShanghai, kBoardOther, 2, sample(random, range(730001, 732999), 10), QStringLiteral("申购"));

    // Shenzhen.
    indices(kKindShenzhen, sample(random, range(399001, 399999), 35, {399001, 399006}), QStringLiteral("深"));
    // Shenzhen main-board and ChiNext shares share kBoardA, so both count as A shares for classes,
    // dropping and the showcase.
    companies(kKindShenzhen, kBoardA, 2, sample(random, range(1, 2999), 1100, kShenzhenAnchors), {});
    companies(kKindShenzhen, kBoardA, 2, sample(random, range(300001, 300999), 650, kChiNextAnchors), {});
    companies(kKindShenzhen, kBoardB, 2, sample(random, range(200001, 200999), 45), QStringLiteral("B股"));
    companies(kKindShenzhen, kBoardFund, 3, sample(random, range(150001, 159999), 100), QStringLiteral("LOF"));
    plain(kKindShenzhen, kBoardBond, 2, sample(random, range(100001, 109999), 40), QStringLiteral("深债"));
    companies(kKindShenzhen, kBoardConvertible, 2, sample(random, range(123001, 128999), 35), QStringLiteral("转债"));
    fixed(kKindShenzhen, kShenzhenRepos);
    companies(kKindShenzhen, kBoardOther, 2, sample(random, range(80001, 89999), 5), QStringLiteral("配售"));

    // Index futures (market 1) and index options (market 2).
    const std::pair<const char*, const char16_t*> indexFutures[] = {
        {"IF", u"沪深指期"}, {"IH", u"上证指期"}, {"IC", u"中证指期"}, {"IM", u"小盘指期"}};
    // Four products over four months give 16 contracts, codes such as "IF2406", each with one
    // decimal.
    for (const auto& [code, name] : indexFutures) {
        for (const char* month : kIndexFuturesMonths) {
            add(Instrument{kKindIndexProduct, 1, 0, 1, QByteArray(code) + month, {},
                           encodeCodePage(QString::fromUtf16(name) + QLatin1String(month), page)});
        }
    }
    // Two months, two sides and two strikes give 8 option codes, such as "IO06C340".
    for (const char* month : {"06", "07"}) {
        for (const char side : {'C', 'P'}) {
            for (const int strike : {340, 360}) {
                const QByteArray tail = QByteArray(month) + side + QByteArray::number(strike);
                add(Instrument{kKindIndexProduct, 2, 0, 1, "IO" + tail, {},
                               encodeCodePage(QStringLiteral("沪深期权") + QLatin1String(tail), page)});
            }
        }
    }

    // Commodity futures: exchange number, product, contract month.
    for (const Exchange& exchange : kFuturesExchanges) {
        // One contract per product and month, in table order, with the product's decimals.
        for (const Product& product : exchange.products) {
            for (const char* month : kFuturesMonths) {
                add(Instrument{kKindFutures, exchange.market, 0, product.decimals,
                               QByteArray(exchange.number) + product.code + month, {},
                               encodeCodePage(QString::fromUtf16(product.name) + QLatin1String(month), page)});
            }
        }
    }

    // Spot contracts of spot markets 1 to 3.
    for (int market = 1; market <= 3; ++market) {
        // Three markets of eight goods each give 24 spot contracts, "NF001" to "YS008".
        for (int i = 0; i < 8; ++i) {
            add(Instrument{kKindSpot, static_cast<uint8_t>(market), 0, 2,
                           kSpotPrefixes[market - 1] + digits(i + 1, 3), {},
                           encodeCodePage(QString::fromUtf16(kSpotGoods[market - 1][i]), page)});
        }
    }
    // Added last, so foreign instruments sit at the end of the build order before sorting.
    fixed(kKindForeign, kForeign);
}

// A stream id different from buildChina's, so the two markets draw independently from the same
// seed.
void InstrumentUniverse::buildTaiwan()
{
    SeededRandom random(seed_, 0x7A1);
    NameMaker names(random, true);
    const CodePage page = codePage();

    // Listed codes are 1101-2999 plus each hundred from 3000 to 9958 divisible by 3; 3305 (hundred
    // 33) is listed, 3105 (hundred 31) is over the counter.
    std::vector<int> listedPool = range(1101, 2999);
    std::vector<int> otcPool;
    for (int code = 3000; code <= 9958; ++code)
        ((code / 100) % 3 == 0 ? listedPool : otcPool).push_back(code);
    const std::vector<int> listed = sample(random, listedPool, 1040, kListedAnchors);
    const std::vector<int> otc = sample(random, otcPool, 900, kOverTheCounterAnchors);
    // The market holds the code's category; the class drawn with the name is discarded and classNo
    // stays 0.
    const auto stocks = [&](uint16_t kind, const std::vector<int>& codes) {
        for (const int code : codes) {
            int classNo = 0;
            add(Instrument{kind, taiwanCategory(code), 0, 2, digits(code, 4), {},
                           encodeCodePage(names.company(classNo), page)});
        }
    };
    stocks(kKindListed, listed);
    stocks(kKindOverTheCounter, otc);

    // Taiwan fixed tables are read through the traditional names.
    const auto fixed = [&](uint16_t kind, std::span<const Fixed> items) {
        for (const Fixed& item : items) {
            add(Instrument{kind, item.market, 0, item.decimals, QByteArray(item.code), {},
                           encodeCodePage(QString::fromUtf16(item.traditional), page)});
        }
    };
    fixed(kKindTaiwanIndex, kTaiwanIndexProducts);
    fixed(kKindIndexAbroad, kTaiwanAbroad);
    fixed(kKindForeign, kForeign);
}

namespace {

// Warrants (a six-digit code "0x..." with x not '0') and bond futures (a
// futures code "A..." whose name holds the bond character): fixed codes
// outside the ranges the seed draws from, so they never collide with them.
constexpr Fixed kTaiwanShowcaseWarrants[] = {
    {"030011", u"台積購01", nullptr, 20, 2}, {"030012", u"台積售02", nullptr, 20, 2},
    {"030513", u"聯發購03", nullptr, 20, 2}, {"031114", u"鴻海購04", nullptr, 20, 2},
};
// Added as kKindTaiwanIndex in market 1 with two decimals.
constexpr Fixed kTaiwanShowcaseBondFutures[] = {
    {"A010", u"十年債近", nullptr, 1, 2}, {"A011", u"十年債次", nullptr, 1, 2}, {"A012", u"十年債季", nullptr, 1, 2},
};
// Futures codes at the edges of the trading page's multiplier and fee
// bands, so each band shows figures: A000 (x200), A013 and A014 (x500),
// A100 and A101 (x50000) and B000 (the small index futures' fee).
constexpr Fixed kTaiwanShowcaseFutures[] = {
    {"A000", u"台指期連", nullptr, 1, 0}, {"A013", u"黃金期近", nullptr, 1, 0}, {"A014", u"黃金期次", nullptr, 1, 0},
    {"A100", u"利率期近", nullptr, 1, 0}, {"A101", u"利率期次", nullptr, 1, 0}, {"B000", u"小台指連", nullptr, 1, 0},
};

} // namespace

// Uses no random stream, so the showcase instruments are the same for every seed and do not shift
// the drawn universe.
void InstrumentUniverse::addTaiwanShowcase()
{
    const CodePage page = codePage();
    const auto fixed = [&](uint16_t kind, std::span<const Fixed> items) {
        for (const Fixed& item : items) {
            add(Instrument{kind, item.market, 0, item.decimals, QByteArray(item.code), {},
                           encodeCodePage(QString::fromUtf16(item.traditional), page)});
        }
    };
    // Warrants go in as listed instruments in market 20; their six-digit codes keep dropShares
    // from removing them.
    fixed(kKindListed, kTaiwanShowcaseWarrants);
    fixed(kKindTaiwanIndex, kTaiwanShowcaseBondFutures);
    fixed(kKindTaiwanIndex, kTaiwanShowcaseFutures);
}

namespace {

// Where the extra instruments of a larger universe come from, in order: the
// unused codes of each range, lowest first. headText: a plain name (text and
// the code's last four digits); none: a company name, or a warrant name.
struct ExtraRange {
    uint16_t kind;
    // kCategoryOfCode makes addExtras compute the market with taiwanCategory.
    uint8_t market;   // 0xFF: the Taiwan category of the code
    int low;
    int high;
    // Digits the code is padded to with digits().
    int width;
    // When set, the name is this text plus the code's last four digits.
    const char16_t* headText;
    // When set, names are stem + "購" + the code's last two digits, and the board check is skipped.
    bool warrant;
};

constexpr uint8_t kCategoryOfCode = 0xFF;

// These ranges overlap the ones sampled in buildChina; addExtras skips codes already present, so
// it fills the unused ones.
constexpr ExtraRange kChinaExtras[] = {
    {kKindShanghai, kBoardA, 600000, 603999, 6, nullptr, false},
    {kKindShanghai, kBoardA, 605000, 605999, 6, nullptr, false},
    {kKindShanghai, kBoardA, 688000, 689999, 6, nullptr, false},
    {kKindShenzhen, kBoardA, 1, 3999, 6, nullptr, false},
    {kKindShenzhen, kBoardA, 300001, 301999, 6, nullptr, false},
    {kKindShanghai, kBoardBond, 10001, 19999, 6, u"国债", false},
    {kKindShenzhen, kBoardBond, 100001, 109999, 6, u"深债", false},
};

// The warrant range pads to six digits, so 30000 becomes "030000", and sits in market 20.
constexpr ExtraRange kTaiwanExtras[] = {
    {kKindListed, kCategoryOfCode, 1101, 9958, 4, nullptr, false},
    {kKindOverTheCounter, kCategoryOfCode, 3000, 9958, 4, nullptr, false},
    {kKindListed, 20, 30000, 89999, 6, nullptr, true},
};

// The code ranges of the Taiwan boards: listed stocks are 1101-2999 and the
// hundreds of 3000-9958 divisible by 3; the other hundreds are over the counter.
bool inTaiwanBoard(uint16_t kind, int code)
{
    // Below 3000 only listed codes from 1101 up qualify; 2330 is listed and 1000 belongs to
    // neither board.
    if (code < 3000)
        return kind == kKindListed && code >= 1101;
    // E.g. 3305: hundred 33 is divisible by 3, so listed; 5347: hundred 53, so over the counter.
    const bool listedHundred = (code / 100) % 3 == 0;
    return kind == kKindListed ? listedHundred : !listedHundred;
}

// Matches on kind and the numeric code, so a Shanghai code equal to a Shenzhen anchor is not
// protected.
bool isAnchor(uint16_t kind, int code)
{
    const auto in = [code](std::span<const int> anchors) {
        return std::find(anchors.begin(), anchors.end(), code) != anchors.end();
    };
    switch (kind) {
    case kKindShanghai: return in(kShanghaiAnchors);
    case kKindShenzhen: return in(kShenzhenAnchors) || in(kChiNextAnchors);
    case kKindListed: return in(kListedAnchors);
    case kKindOverTheCounter: return in(kOverTheCounterAnchors);
    default: return false;
    }
}

} // namespace

// Walks the ranges in order, lowest code first, adding unused codes until count is filled; if all
// ranges run out, fewer are added.
void InstrumentUniverse::addExtras(size_t count)
{
    // A stream of its own, so the seed's universe stays as it is.
    SeededRandom random(seed_, 0xE7A5);
    NameMaker names(random, taiwan_);
    const CodePage page = codePage();
    QSet<QByteArray> used;
    for (const Instrument& instrument : instruments_)
        used.insert(QByteArray::number(instrument.kind) + ':' + instrument.rawCode);
    const std::span<const ExtraRange> ranges = taiwan_ ? std::span<const ExtraRange>(kTaiwanExtras)
                                                       : std::span<const ExtraRange>(kChinaExtras);
    for (const ExtraRange& range : ranges) {
        for (int code = range.low; code <= range.high && count > 0; ++code) {
            // Keeps the Taiwan board ranges apart: the listed range 1101-9958 skips 3105, which
            // belongs to the over-the-counter board.
            if (taiwan_ && !range.warrant && !inTaiwanBoard(range.kind, code))
                continue;
            const QByteArray rawCode = digits(code, range.width);
            // A code added in this loop is not put into used; the ranges within one market's table
            // do not repeat a kind and code pair.
            if (used.contains(QByteArray::number(range.kind) + ':' + rawCode))
                continue;
            int classNo = 0;
            QString name;
            if (range.headText != nullptr)
                name = QString::fromUtf16(range.headText) + QString::number(code % 10000).rightJustified(4, u'0');
            else if (range.warrant)
                name = names.stem() + QStringLiteral("購") + QString::number(code % 100).rightJustified(2, u'0');
            else
                name = names.company(classNo);
            // Taiwan stocks get the category of their code; other ranges use the market given in
            // the table.
            const uint8_t market = range.market == kCategoryOfCode ? taiwanCategory(code) : range.market;
            // Only China A shares keep the class from the name; every extra gets two decimals.
            const bool share = !taiwan_ && market == kBoardA;
            add(Instrument{range.kind, market, static_cast<uint8_t>(share ? classNo : 0), 2, rawCode, {},
                           encodeCodePage(name, page)});
            --count;
        }
    }
}

// Runs before sorting, so "last built" follows build order: for China the ChiNext shares are
// dropped first, then the Shenzhen main board.
void InstrumentUniverse::dropShares(size_t count)
{
    // The drawn shares go, last built first; everything else stays.
    std::vector<bool> drop(instruments_.size(), false);
    // Counts down from the end; stops once count reaches 0 or every instrument has been checked.
    for (size_t i = instruments_.size(); i-- > 0 && count > 0;) {
        const Instrument& instrument = instruments_[i];
        // Taiwan shares have four-digit codes; warrants (six digits) stay.
        const bool share = taiwan_ ? (instrument.kind == kKindListed || instrument.kind == kKindOverTheCounter)
                                         && instrument.rawCode.size() == 4
                                   : (instrument.kind == kKindShanghai || instrument.kind == kKindShenzhen)
                                         && instrument.market == kBoardA;
        // Anchors are never dropped, so a very small size can leave more instruments than asked
        // for.
        if (share && !isAnchor(instrument.kind, instrument.rawCode.toInt())) {
            drop[i] = true;
            --count;
        }
    }
    // Rebuilds the vector in its old order without the marked entries, moving the kept ones.
    std::vector<Instrument> kept;
    kept.reserve(instruments_.size());
    for (size_t i = 0; i < instruments_.size(); ++i) {
        if (!drop[i])
            kept.push_back(std::move(instruments_[i]));
    }
    instruments_ = std::move(kept);
}

// Looks up the full code, so a China instrument is found only with its prefix byte, not by its raw
// code.
const Instrument* InstrumentUniverse::find(QByteArrayView code) const
{
    const auto it = index_.constFind(code.toByteArray());
    return it == index_.cend() ? nullptr : &instruments_[static_cast<size_t>(*it)];
}

// A negative market matches every market of the kind; the pointers stay valid until instruments_
// changes.
std::vector<const Instrument*> InstrumentUniverse::select(uint16_t kind, int market) const
{
    std::vector<const Instrument*> out;
    for (const Instrument& instrument : instruments_) {
        if (instrument.kind == kind && (market < 0 || instrument.market == market))
            out.push_back(&instrument);
    }
    return out;
}

// Returns only those candidates that find does not locate in this universe, so it may return fewer
// than three.
QList<QByteArray> InstrumentUniverse::absentCodes() const
{
    // Outside every range the builders draw from.
    const QList<QByteArray> candidates = taiwan_ ? QList<QByteArray>{"9999", "0999", "ZZ99"}
                                                 : QList<QByteArray>{"1699999", "Q009999", "W999999"};
    QList<QByteArray> absent;
    for (const QByteArray& code : candidates) {
        if (!find(code))
            absent << code;
    }
    return absent;
}

// Copies the instrument into the terminal's stock record.
STOCK_NAME stockRecordOf(const Instrument& instrument)
{
    STOCK_NAME stock;
    stock.setCode(instrument.code);
    stock.setRawCode(instrument.rawCode);
    stock.setName(instrument.name);
    stock.kind = instrument.kind;
    stock.market = instrument.market;
    stock.classNo = instrument.classNo;
    stock.decimals = instrument.decimals;
    // priceScale becomes 10^decimals: 3 decimals give 1000, and 0 decimals leave it at 1.
    stock.priceScale = 1;
    for (int i = 0; i < instrument.decimals; ++i)
        stock.priceScale *= 10;
    return stock;
}

} // namespace qdx
