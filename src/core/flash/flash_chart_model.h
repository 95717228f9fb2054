#pragma once
// C_TRANSACTION_LIST: the flash chart's state and behaviour without any
// painting. It owns the transactions, the simulation over them, the viewport
// and the two lists' selections; it applies the transaction replies, turns
// keys, wheel turns and mouse moves into view changes, and describes what the
// chart view draws over the base picture (the cursor line and the hover hint
// of the markers under the pointer). The flash chart renderer paints the base
// picture from it.
#include "core/charts/chart_interaction.h"
#include "core/flash/flash_chart_layout.h"
#include "core/flash/flash_viewport.h"
#include "core/flash/hf_simulation.h"
#include "core/flash/transaction_store.h"

#include <QByteArrayView>
#include <functional>

namespace qdx {

class C_TRANSACTION_LIST final : public ChartInteraction {
public:
    using MetricsFor = std::function<ChartTextMetrics(int fontSize)>;
    // Asks the server for older transactions: (start index, count).
    using OlderRequest = std::function<void(int index, int count)>;

    explicit C_TRANSACTION_LIST(MetricsFor metrics = {});

    // --- data ---------------------------------------------------------------
    // Drops every transaction and sets the instrument replies must name.
    void reset(const STOCK_NAME& stock, QString name);
    // A reply 111; returns the trade cues a live step raised.
    QList<QString> apply(QByteArrayView payload);
    const TransactionStore& store() const { return store_; }
    TransactionStore& store() { return store_; }
    // After rows were put in the store directly: a full run and a new window.
    void reload();

    // --- simulation -------------------------------------------------------
    void setStrategy(const DECITION_SETUP& setup);
    // Runs the simulation again from the first transaction and returns the
    // ranking answer "n..,A..,N..".
    QString rerun();
    const HfSimulator& simulator() const { return simulator_; }
    int counter() const { return counter_; }

    // --- view -------------------------------------------------------------
    int mode() const { return mode_; }
    void setMode(int mode);
    const FlashViewport& viewport() const { return viewport_; }
    void setDensity(int density);
    QSize size() const { return size_; }
    const FlashChartLayout& layout() const { return layout_; }
    int labelWidth() const { return labelWidth_; }
    ChartTextMetrics metrics() const { return metrics_; }
    int selected() const { return viewport_.cursor(); }
    void select(int index);
    int transactionListTop() const { return listTop_; }
    int messageListTop() const { return messageTop_; }
    int selectedMessage() const { return selectedMessage_; }
    // The transaction under column x of the chart (the nearest drawn one
    // to the left), or -1.
    int transactionAtX(int x) const;
    // View x of a transaction in the window, or none.
    std::optional<int> xOf(int index) const;
    // Message rows whose marker lies within 4 pixels of x.
    QList<int> messagesNear(int x) const;
    void setOlderRequest(OlderRequest request) { older_ = std::move(request); }

    // ChartInteraction
    void resize(QSize size) override;
    void key(ChartKey key) override;
    void wheel(int delta) override;
    void hoverAt(QPoint at) override;
    void toggleFollow() override;   // a click at the last hover point
    uint64_t baseRevision() const override { return revision_; }
    ChartOverlay overlay() const override;

    // A click at a point of the view (the chart, a list row).
    void clickAt(QPoint at);

private:
    void relayout();
    void placeWindow(bool keep);
    void keepListsOnSelection();
    void runFull();
    void fitDensity();
    void changed() { ++revision_; }
    void requestOlderIfNeeded();

    MetricsFor metricsFor_;
    TransactionStore store_;
    HfSimulator simulator_;
    FlashViewport viewport_;
    int mode_ = 0;
    int counter_ = 10;
    QSize size_;
    FlashChartLayout layout_;
    ChartTextMetrics metrics_;
    int labelWidth_ = 0;
    int listTop_ = 0;
    int messageTop_ = 0;
    int selectedMessage_ = -1;
    QPoint hover_{-1, -1};
    uint64_t revision_ = 1;
    bool loadingOlder_ = false;
    // Whether the density was chosen (keys, wheel, a restored setting):
    // until then each full load picks the density that fills the chart.
    bool densityChosen_ = false;
    OlderRequest older_;
};

} // namespace qdx
