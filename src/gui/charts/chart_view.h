#pragma once
// The one widget every chart is shown in. It keeps the base picture of its
// renderer in an image, painted again only when the model's base revision or
// the view size changes, and draws the model's overlay (cursor lines, hover
// panel, texts, blinking marks) over a copy of it on every repaint. Keys,
// wheel turns, mouse moves and clicks go to the model; a 500 ms pulse, running
// while the view is shown, lets the marks blink.
#include "core/charts/chart_interaction.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace qdx {

class ChartRenderer;

class ChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 500;

    // The model and the renderer outlive the view (the page owns all three).
    ChartView(ChartInteraction& model, ChartRenderer& renderer, QWidget* parent = nullptr);

    // The key a chart understands for a key press, if any. keypad: the key
    // came from the numeric keypad.
    static std::optional<ChartKey> chartKeyFor(int qtKey, bool keypad);

    bool pulseOn() const { return pulseOn_; }
    int baseRenders() const { return baseRenders_; }
    const QTimer& pulseTimer() const { return pulse_; }

public Q_SLOTS:
    // One pulse: the model advances its animation and the marks blink.
    void pulse();

Q_SIGNALS:
    // A key reached the model; the page may follow up (older bars, a request).
    void keyForwarded(qdx::ChartKey key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshBase();
    void paintOverlay(QPainter& painter, const ChartOverlay& overlay) const;

    ChartInteraction& model_;
    ChartRenderer& renderer_;
    QImage base_;
    std::optional<uint64_t> baseRevision_;   // revision the cached base shows
    QSize modelSize_;                        // size last given to the model
    int baseRenders_ = 0;
    bool pulseOn_ = false;
    QTimer pulse_;
};

} // namespace qdx
