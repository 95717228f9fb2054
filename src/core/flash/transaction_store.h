#pragma once
// The flash chart's transactions: the array of TRANSACTION_ROW, filled from
// the transaction replies (reply 111, routed with tag 14). A reply starts
// with its sub-kind byte (1 a full load, 2 new transactions, 3 an older
// page), then a header record and the transaction records:
//
//   kind,rawCode,decimals,B,L,C,T,V,sessionEnd;
//   T<dt>,P<dp>,B<db>,A<da>,V<volume>[,U<du>][,D<dd>];   (C times)
//
// Prices are deltas in units of 10^-decimals against a running base B, which
// each "P" moves to the new price; times are deltas against a running T,
// and each "V" adds the volume to the running cumulative volume V.
//
// Everything from the peer is bounded before it sizes anything: the decimals
// must lie in 0..8, L + C may not pass kMaxTransactions, and the array only
// grows to cover the records actually present.
#include "core/flash/transaction_row.h"
#include "core/market/stock_name.h"

#include <QByteArrayView>
#include <algorithm>
#include <span>
#include <vector>

namespace qdx {

enum class TransactionReplyKind : uint8_t { FullLoad = 1, NewTransactions = 2, OlderPage = 3 };

enum class TransactionApplyStatus {
    Applied,     // every record the header announced was stored
    Partial,     // the payload ended early or a record was malformed; the records before it are stored
    Ignored,     // another instrument, an unknown sub-kind, or no instrument chosen
    Malformed,   // the header is missing or out of bounds: nothing changed
};

struct TransactionApply {
    TransactionApplyStatus status = TransactionApplyStatus::Ignored;
    TransactionReplyKind kind = TransactionReplyKind::FullLoad;
    int first = 0;       // index of the first record (the header's L)
    int applied = 0;     // records stored
    bool stored() const
    {
        return status == TransactionApplyStatus::Applied || status == TransactionApplyStatus::Partial;
    }
};

class TransactionStore {
public:
    // Largest index + 1 a reply may address: a million rows of about 80
    // bytes each is the most memory a peer can make the chart hold.
    static constexpr int kMaxTransactions = 1'000'000;

    // maxTransactions: a lower cap (the fuzz target keeps its inputs cheap).
    explicit TransactionStore(int maxTransactions = kMaxTransactions)
        : max_(std::clamp(maxTransactions, 1, kMaxTransactions))
    {
    }

    // Drops every transaction and the instrument.
    void reset();
    // The instrument replies must name; its price scale rounds the changes.
    void setInstrument(const STOCK_NAME& stock);
    const STOCK_NAME& instrument() const { return stock_; }
    bool hasInstrument() const { return hasInstrument_; }

    TransactionApply apply(QByteArrayView payload);

    std::span<const TRANSACTION_ROW> rows() const { return rows_; }
    std::span<TRANSACTION_ROW> mutableRows() { return rows_; }
    int size() const { return static_cast<int>(rows_.size()); }
    // Index of the last loaded transaction, -1 when none is loaded.
    int lastLoaded() const;
    int firstLoaded() const;

    int decimals() const { return decimals_; }        // of the last reply, for the texts
    double referencePrice() const { return reference_; }
    double limitUp() const { return limitUp_; }
    double limitDown() const { return limitDown_; }
    int sessionEnd() const { return sessionEnd_; }   // time of day in seconds, 0 = none

    // Appends rows directly (tests and benchmarks): each must be loaded.
    // Recomputes the changes and sides of the appended rows.
    void appendForTest(std::span<const TRANSACTION_ROW> rows, double reference, int decimals, int sessionEnd);

private:
    // Changes and sides of rows [from, to) and of the first loaded row after
    // them, whose previous transaction may have changed.
    void recompute(int from, int to);

    int max_;
    STOCK_NAME stock_;
    bool hasInstrument_ = false;
    std::vector<TRANSACTION_ROW> rows_;
    int decimals_ = 2;
    double reference_ = 0;
    double limitUp_ = 0;
    double limitDown_ = 0;
    int sessionEnd_ = 0;
};

} // namespace qdx
