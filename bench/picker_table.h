/*
 * Builds the same table of 20,000 China instruments on every call: even indices become Shanghai
 * codes from 600000 upward, odd ones Shenzhen codes from 000002 upward, and each gets a
 * four-character name picked from a fixed character set by a seeded generator, stored as GB2312
 * bytes.
 */
#pragma once
// A China stock table of 20,000 generated instruments with four-character
// names, for the stock picker's benchmarks.
#include "core/market/stock_kind.h"
#include "core/market/stock_name.h"
#include "core/text/code_page.h"

#include <QString>

#include <random>
#include <vector>

namespace qdx::bench {

constexpr int kStocks = 20'000;

inline std::vector<qdx::STOCK_NAME> chinaTable()
{
    const QString characters = QStringLiteral("平安银行招商浦发中国石油化工万科地产科技电子能源医药生物"
                                              "汽车钢铁有色金融证券保险交通运输建设工业东方华夏长江");
    // The fixed seed gives identical names on every call and run.
    std::mt19937 random(7);
    std::vector<qdx::STOCK_NAME> table;
    for (int i = 0; i < kStocks; ++i) {
        const bool shanghai = i % 2 == 0;
        const int market = 1;
        qdx::STOCK_NAME record;
        // For example, i = 4 gives "600004" and i = 5 gives "000006", padded to six digits.
        const QByteArray raw = QByteArray::number(shanghai ? 600000 + i : 1 + i).rightJustified(6, '0');
        const int kind = shanghai ? qdx::kKindShanghai : qdx::kKindShenzhen;
        record.setCode(QByteArray(1, char(*qdx::chinaPrefixByte(kind, market))) + raw);
        record.setRawCode(raw);
        QString name;
        for (int c = 0; c < 4; ++c)
            name += characters.at(int(random() % unsigned(characters.size())));
        record.setName(qdx::encodeCodePage(name, qdx::CodePage::Gb2312));
        record.kind = uint16_t(kind);
        record.market = uint8_t(market);
        table.push_back(record);
    }
    return table;
}

} // namespace qdx::bench
