#include "core/performance/decision_day_list.h"

#include "core/bars/bar_text.h"
#include "core/performance/trade_value.h"
#include "core/signals/day_codes.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <optional>
#include <vector>

namespace qdx {

namespace {

// Right-aligned in a field of `width` columns, a CJK character taking two
// as it does in the region's double-byte code page.
QString padded(const QString& text, int width)
{
    int columns = 0;
    for (const QChar c : text)
        columns += c.unicode() < 0x80 ? 1 : 2;
    return columns >= width ? text : QString(width - columns, u' ') + text;
}

// One running position of the list, entered at every signal.
struct Leg {
    std::optional<double> entry;
    bool entryLong = false;
    double total = 0;

    // A signal at `price`: the position of the other side is closed and its
    // profit text returned (and added to the total as written); the new side
    // is entered at `price`. A signal of the side already held closes
    // nothing and keeps the entry.
    QString signal(double price, bool toLong, int decimals)
    {
        QString text;
        if (entry && entryLong == toLong)
            return text;
        if (entry) {
            const double profit = entryLong ? price - *entry : *entry - price;
            text = QString::asprintf("%.*f", decimals, profit);
            total += text.toDouble();
        }
        entry = price;
        entryLong = toLong;
        return text;
    }
};

} // namespace

QString decisionDayListTitle()
{
    return textFor("決策日  績效表", "决策日  绩效表");
}

QStringList decisionDayLines(const DaySeries& series, Region region)
{
    QStringList lines;
    const int count = series.count();
    if (count <= 2)
        return lines;
    std::vector<DayBarCodes> codes(static_cast<std::size_t>(count));
    DeriveDayCodes(series.bars(), codes, region);
    const int decimals = series.header.decimals;
    const auto price = [decimals](double value) { return QString::asprintf("%.*f", decimals, value); };

    lines << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                 .arg(textFor("編號", "编号"), padded(textFor("日期", "日期"), 9), padded(textFor("狀態", "状态"), 4),
                      padded(textFor("績效", "绩效"), 8), padded(textFor("中間價", "中间价"), 8),
                      padded(textFor("績效", "绩效"), 8), padded(textFor("決策價", "决策价"), 8));
    Leg centre;
    Leg decision;
    for (int i = 0; i < count; ++i) {
        const K_DAY_BAR& bar = series[i];
        const double m = (bar.high + bar.low) / 2;
        const double d = rulePrice(bar, PriceRule::DecisionOrOpen);
        // 'A' and 'P' turn the position like 'B' and 'S'; left out, the next
        // signal would close against the wrong entry.
        char code = codes[static_cast<std::size_t>(i)].display;
        code = code == 'A' ? 'B' : code == 'P' ? 'S' : code;
        QString state, pc, pd;
        if (code == 'B') {
            state = textFor("多", "多");
            pc = centre.signal(m, true, decimals);
            pd = decision.signal(d, true, decimals);
        } else if (code == 'S') {
            state = textFor("空", "空");
            pc = centre.signal(m, false, decimals);
            pd = decision.signal(d, false, decimals);
        }
        const bool last = i == count - 1;
        const QString label = last ? textFor("   總 績 效", "   总 绩 效")
                                   : decodeCodePage(barText(bar.dateText),
                                                    region == Region::Taiwan ? CodePage::Big5 : CodePage::Gb2312);
        lines << QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                     .arg(padded(QString::number(i + 1), 4), label, padded(state, 3),
                          padded(last ? price(centre.total) : pc, 8), padded(last ? QString() : price(m), 8),
                          padded(last ? price(decision.total) : pd, 8), padded(last ? QString() : price(d), 8));
    }
    return lines;
}

} // namespace qdx
