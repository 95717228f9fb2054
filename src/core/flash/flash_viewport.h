#pragma once
// Which transactions the flash chart shows: the density (hundredths of a
// pixel per transaction, 1..500), the window of transaction indices that fit
// the chart's width, the cursor (selected transaction) and the cursor's place
// inside the window as a fraction, kept while the data grows or the zoom
// changes. Pure arithmetic, tested without a screen.
namespace qdx {

class FlashViewport {
public:
    static constexpr int kMinDensity = 1;
    static constexpr int kMaxDensity = 500;
    static constexpr int kCreationDensity = 5;   // 0.05 pixels per transaction

    // The key steps: Up adds 1 below 10, 5 from 10 to 99 and 100 from 100;
    // Down takes 100 above 100, 5 from 11 to 100 and 1 from 2 to 10. Both
    // stay within 1..500.
    static int densityUp(int density);
    static int densityDown(int density);
    // The densest step of the key table, from the creation density up, at
    // which count transactions still fit width pixels: a first load fills
    // the chart instead of a sliver at its left edge.
    static int fittingDensity(int count, int width);

    int density() const { return density_; }
    void setDensity(int density);   // clamped to 1..500

    // Transactions that fit a chart this many pixels wide.
    int visibleCount(int width) const;

    // Places the window for count transactions (indices 0..count-1) on a
    // chart width pixels wide around the cursor, keeping the cursor's
    // fraction; keep leaves the window where it is unless the cursor left it.
    void place(int count, int width, bool keep = false);

    int start() const { return start_; }
    int end() const { return end_; }            // last index shown, -1 when empty
    int cursor() const { return cursor_; }
    double fraction() const { return fraction_; }
    // Moves the cursor (clamped to the transactions) without placing the window.
    void setCursor(int index, int count);
    void setFraction(double fraction) { fraction_ = fraction; }

    // Pixel offset of transaction i from the chart's left edge.
    int offsetOf(int index) const;

    // Density 500; when the window showed fewer than half the transactions
    // that fitted, the window is centred on the cursor afterwards.
    void zoomInLimit(int count, int width);
    void zoomOutLimit(int count, int width);

private:
    int density_ = kCreationDensity;
    int start_ = 0;
    int end_ = -1;
    int cursor_ = 0;
    double fraction_ = 1.0;
};

} // namespace qdx
