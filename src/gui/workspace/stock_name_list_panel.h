#pragma once
// StockNameListPanel: the stock name list in a workspace window's side
// column. It shows the window's working set of instruments under its
// header, hands the chosen row to the window, and in list-quote mode asks
// the server for the per-row quotes of the visible rows (binary request 2)
// and draws them. It follows the program-wide switches (list-quote mode,
// single click, left or right) at every 500 ms pulse, as every window does.
#include "core/config/app_config.h"
#include "core/namelist/list_sources.h"
#include "core/namelist/name_list_model.h"
#include "gui/workspace/name_list_source_menu.h"
#include "gui/workspace/workspace_page.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;
class QMenu;

namespace qdx {

class RequestSink;
class StockNameGrid;

class StockNameListPanel final : public QWidget, public WorkspacePage {
    Q_OBJECT
public:
    // config: the program-wide switches, read at each pulse; it outlives the panel.
    // windowNumber: the window's tag, for the log.
    StockNameListPanel(const AppConfig& config, RequestSink& requests, int windowNumber = 0,
                       QWidget* parent = nullptr);
    ~StockNameListPanel() override;

    // A chosen list: shown when it has rows (the old one is replaced whole and
    // listChosen is emitted), otherwise its message goes out as notice and
    // the old list stays. Returns whether the list was shown.
    bool chooseList(const NameListChoice& choice, const QString& title = {});
    // The same list with fresher records (a new stock table): rows and
    // quotes stay, and the visible rows are asked for again.
    void refreshList(const StockTable& table);
    // The button whose menu lists the sources; the panel takes the menu.
    void setSourceMenu(QMenu* menu);
    // Where the lists come from: fills the source menu and serves shortcut codes.
    void setSources(NameListData data);
    // A two-digit shortcut code ("20"-"41", "50"-"62", "70"-"78"): its list
    // is chosen; false for a code that names none.
    bool runShortcut(QByteArrayView code);
    // Foreign exchange (0), foreign indices (1) or precious metals (2).
    bool chooseForeignList(int subClass);

    const NameListModel& model() const { return model_; }
    StockNameGrid& grid() { return *grid_; }
    QString title() const;
    int requestsSent() const { return requestsSent_; }

    void receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload) override;
    // The window's instrument: selected when the list holds it.
    void setCurrentStock(const STOCK_NAME& stock) override;

public Q_SLOTS:
    // Page Up / Page Down from the window: move the selection and show it.
    void stepBy(int delta);
    // The 500 ms pulse: blink the selection and adopt changed switches.
    void pulse();

Q_SIGNALS:
    // A row was chosen (double click, Enter, or a click in single-click mode).
    void stockChosen(const qdx::STOCK_NAME& stock);
    // A new list is on show; the quote board shows the same rows.
    void listChosen(const std::vector<qdx::STOCK_NAME>& stocks, const QString& title);
    // The program-wide side switch changed.
    void sideChanged(bool onRight);
    // A message for the user (an empty source).
    void notice(const QString& text);

private:
    void onRowClicked(int row);
    void checkVisibleRows(bool force);
    void send(const QByteArray& text);
    void adoptQuoteMode();
    void updateHeader();

    const AppConfig& config_;
    RequestSink& requests_;
    NameListData data_;
    NameListModel model_;
    QLabel* header_;
    QLabel* caption_;
    QToolButton* sources_;
    StockNameGrid* grid_;
    QTimer pulse_;
    int windowNumber_ = 0;
    int lastLoggedPrices_ = -1;
    int blink_ = 0;
    bool onRight_ = false;
    int requestsSent_ = 0;
};

} // namespace qdx
