#pragma once
// The minute profit study on the performance page (F8) of a workspace
// window: the user picks a bar length and presses "分線績效"; the page asks
// the server for that length's signal list of the window's instrument and
// shows every signal newest first, the profit of each closed trade with the
// day, week and overall totals, two result lines and a histogram of the
// trades. The entry mode recomputes without asking again; the chart mode
// only redraws. A completed list is announced with a beep.
#include "core/config/region.h"
#include "core/studies/minute_profit_model.h"
#include "gui/workspace/workspace_page.h"

#include <QImage>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace qdx {

class RequestSink;
class SoundSink;
class MinuteProfitTableModel;

class MinuteProfitPage final : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    // sound may be null (no beep); it outlives the page.
    MinuteProfitPage(Region region, RequestSink& requests, SoundSink* sound = nullptr, QWidget* parent = nullptr);
    ~MinuteProfitPage() override;

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    void setCurrentStock(const STOCK_NAME& stock) override;

    // Checks the period item of this length (1..60); other lengths are refused.
    bool selectPeriod(int minutes);
    int selectedPeriod() const;
    // The button: asks for the selected length's list. False when nothing
    // was sent (no instrument, no length).
    bool requestList();

    const MinuteProfitModel& model() const { return model_; }
    // The chart as drawn at this size.
    QImage chartImage(QSize size) const;
    int beeps() const { return beeps_; }

Q_SIGNALS:
    // The list completed and the study was computed.
    void studyShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void layoutGridColumns();

    Region region_;
    RequestSink& requests_;
    SoundSink* sound_;
    MinuteProfitModel model_;
    MinuteProfitTableModel* table_;
    QLabel* title_;
    QLabel* resultTitle_;
    QLabel* result_;
    QListWidget* periods_;
    QPushButton* button_;
    QButtonGroup* entryModes_;
    QButtonGroup* chartModes_;
    QTableView* grid_;
    QWidget* chart_;
    int beeps_ = 0;
};

} // namespace qdx
