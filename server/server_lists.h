#pragma once
// The lists the demo server sends after a login, built from the instrument
// universe and its seed. Every list names instruments that exist, plus one
// code that does not, so the terminal's skipping is exercised. With `empty`
// every list is still well formed but holds no records. Payloads are
// returned uncompressed, texts in the region's code page.
//
// Stock codes in lists are table keys (China: prefix byte and raw code),
// except where a record names the kind separately (common stock lists).
#include "instrument_universe.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <vector>

namespace qdx {

struct ListReply {
    uint8_t type = 0;
    QByteArray payload;
};

class ServerLists {
public:
    // version is the server version the watch-list section announces;
    // tradingDay dates the lists that carry a date or times.
    ServerLists(const InstrumentUniverse& universe, bool empty, QByteArray version, QDate tradingDay);

    // Tail of the login answer (after the status message's ';').
    QByteArray watchListSection() const;

    QByteArray stockStates() const;                        // 254
    QByteArray energyRanking(bool recentDays) const;       // 4 (recent days), 7 (real time)
    QByteArray buySellStates() const;                      // 8
    QByteArray gainRanking(bool byRatio) const;            // 10 (amount), 11 (ratio)
    QByteArray selectedStocks(bool realTime) const;        // 15
    QByteArray pickLists() const;                          // 22
    QByteArray futuresSynthesis() const;                   // 23
    QByteArray futuresContract(int slot) const;            // 24, slots 1-4
    // round: how many times the session asked before; from the second
    // request on, the first contract's newest row holds a new position, so
    // the terminal raises its short-term alert.
    QByteArray futuresHistory(int slot, int round = 0) const;   // 25, slots 1-4
    QByteArray userPickList(int number) const;             // 26, numbers 0-19
    QByteArray conditionSearchResults() const;             // 27
    QByteArray rollingMessage(int slot) const;             // 104, slots 0 and 1
    QByteArray classLists() const;                         // 30
    QByteArray commonStockList(int number) const;          // 200 sub-type 2, numbers 0-3
    QByteArray spotMarketNames() const;                    // 200 sub-type 3
    QByteArray exchanges() const;                          // 200 sub-type 6

    static constexpr int kCommonStockLists = 4;
    static constexpr int kUserPickLists = 20;

    // The replies pushed once per session after its first stock table and
    // states: recent-day energy, user pick lists, condition search results,
    // rolling messages, class lists (China) and the sub-typed lists (the
    // common lists, two of them under one key and one sent twice; spot
    // markets and exchanges in China only). They follow the table because the
    // terminal resolves their codes in it as they arrive.
    std::vector<ListReply> afterStockTable() const;

    // Reply 23, then 24 and 25 for each contract; nothing in China, which
    // has no futures coefficient tables. round as for futuresHistory.
    std::vector<ListReply> futuresTables(int round = 0) const;

    // The state number a stock has in the stock-state list, 0 for none.
    int stateOf(const QByteArray& code) const;

private:
    // Stocks (China A and B shares, Taiwan listed and OTC) drawn for one
    // named list: the same stream always gives the same stocks.
    std::vector<const Instrument*> drawStocks(quint64 stream, int count) const;
    std::vector<const Instrument*> withState(int state, int count) const;
    QByteArray text(const char* traditional, const char* simplified) const;
    QByteArray absentCode() const;
    QByteArray absentName() const;
    // A plausible price in the unit the buy/sell list uses for this code:
    // hundredths, or thousandths for Shanghai B shares.
    int priceUnits(const Instrument& instrument, quint64 stream) const;
    bool inThousandths(const Instrument& instrument) const;
    qint64 sessionSeconds(int minutes) const;

    const InstrumentUniverse& universe_;
    bool empty_;
    QByteArray version_;
    QDate tradingDay_;
    std::vector<const Instrument*> stocks_;
    std::vector<std::pair<const Instrument*, int>> states_;   // in list order
    QHash<QByteArray, int> stateByCode_;
};

} // namespace qdx
