#pragma once
// The reference buy and sell states (reply type 8, file BuySellStock):
// records "sign,code,name,open,high,low,close;". Prices travel as integers in
// hundredths, or in thousandths in the China region for codes of market
// letter '2'.
#include "core/config/region.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>

namespace qdx {


struct BuySellRecord {
    bool buy = false;                   // sign above 0; otherwise the sell list
    QByteArray code;                    // as sent
    QByteArray name;                    // cut to 99 bytes
    int decimals = 2;                   // 2, or 3 for thousandths
    std::array<double, 4> prices{};     // open, high, low, close
    std::array<QString, 4> priceTexts;  // the same as "%8.2f" or "%8.3f"
};

// Records in arrival order. A record with a missing field, a sign or price
// that is not a 32-bit integer, or an invalid code is skipped.
QList<BuySellRecord> parseBuySellStates(QByteArrayView payload, Region region);

// 3 for a China code whose market letter is '2', else 2.
int buySellPriceDecimals(QByteArrayView code, Region region);

} // namespace qdx
