#pragma once
// Instruments and a day load shared by the trading page's tests.
#include "bars_day_test_support.h"
#include "core/market/stock_name.h"

#include <QByteArray>

namespace qdx::performance_test {

inline STOCK_NAME record(const QByteArray& code, int kind, int market)
{
    STOCK_NAME s;
    s.setCode(code);
    s.setRawCode(code);
    s.kind = static_cast<uint16_t>(kind);
    s.market = static_cast<uint8_t>(market);
    s.decimals = 2;
    return s;
}

// A Taiwan stock (2330) binary full load: days 0-5 from 2024-01-01, a 'B'
// shown on day 2 and an 'S' on day 4 (the 'S' of day 0 only settles the
// position), then the placeholder. Under the default method day 4 sells 10
// lots bought at 10.00 for 10.50: a profit of 4394 after costs.
inline QByteArray taiwanLoad()
{
    using namespace qdx::day_test;
    const int32_t t = dayTime(2024, 1, 1);
    return binaryForm("2330", "2", 7,
                      {{t, 10, 10.5, 9.5, 10, 100, "0;10;9;S;"},
                       {t + 86400, 10, 10.5, 9.5, 10, 100, "0;10;9;;"},
                       {t + 2 * 86400, 10, 10.5, 9.5, 10, 100, "0;10;9;B;"},
                       {t + 3 * 86400, 10, 10.5, 9.5, 10.2, 100, "0;10.1;10.3;;"},
                       {t + 4 * 86400, 10.2, 10.5, 9.5, 10.4, 100, "0;10.5;10;S;"},
                       {t + 5 * 86400, 10.4, 10.5, 9.5, 10.5, 100, "0;10.4;10;;"},
                       {0, 10.5, 10.5, 10.5, 10.5, 0, "0;10.6;10.2;;"}});
}

} // namespace qdx::performance_test
