#pragma once
// PanelTransactionToolsBar: the strip above a workspace window's flash
// chart. Its buttons set the chart's display mode, step the selection and
// the density (repeating while held, on a timer of their own that speeds up
// from 500 ms to 50 ms), jump to the latest transaction or the density
// limits, open the strategy setup, and size the flash panel under the page
// (largest, half, smallest). The title shows the instrument; a double click
// on it folds the panel to its smallest size or opens it to half.
#include "core/charts/chart_interaction.h"
#include "core/config/region.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace qdx {

class FlashChartPage;
class TFormClient;

class FlashToolBar : public QWidget {
    Q_OBJECT
public:
    FlashToolBar(TFormClient& client, FlashChartPage& flash, Region region, QWidget* parent = nullptr);

    enum class PanelSize { Largest, Half, Smallest };
    void sizePanel(PanelSize size);
    // The title's double click.
    void toggleFolded();
    // Keys sent to the chart so far (the first at a press, then each repeat).
    int keysSent() const { return keysSent_; }
    int repeatInterval() const { return interval_; }
    void refreshTitle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(const char* name, const QString& text, const QString& hint);
    void addRepeating(const char* name, const QString& text, const QString& hint, ChartKey key);
    void sendKey(ChartKey key);
    void repeat();

    TFormClient& client_;
    FlashChartPage& flash_;
    Region region_;
    QLabel* title_;
    QTimer repeatTimer_;
    ChartKey held_ = ChartKey::Left;
    int interval_ = 0;
    int keysSent_ = 0;
};

} // namespace qdx
