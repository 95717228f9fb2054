/*
 * Shows a minute profit study for the current instrument. The page has a checked list of period
 * lengths, entry-mode and chart-mode radio groups, a request button, a chart and a grid.
 * requestList sends the checked length through the request sink. receive feeds routed payloads
 * into MinuteProfitModel and refreshes the grid on each partial or complete list; on completion it
 * also redraws the labels and chart and beeps. The grid adapter and the chart widget only read
 * model_, so each change to it is followed by a table refresh and a redraw.
 */
#include "gui/workspace/minute_profit_page.h"

#include "core/shell/sound_sink.h"
#include "core/text/text_mode.h"
#include "core/workspace/request_sink.h"
#include "gui/charts/chart_fonts.h"
#include "gui/charts/minute_profit_chart_renderer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace qdx {

// The grid's view of the study: rows newest first, cells as the model
// writes them.
class MinuteProfitTableModel final : public QAbstractTableModel {
public:
    // Holds only a reference to the study, which must outlive the adapter. The headers are copied
    // once here.
    MinuteProfitTableModel(const MinuteProfitModel& model, QObject* parent)
        : QAbstractTableModel(parent), model_(model), headers_(MinuteProfitModel::headers())
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : model_.rowCount(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kProfitColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return model_.cell(index.row(), static_cast<ProfitColumn>(index.column()));
        // Columns up to Time and the State column are centred; the rest are right aligned.
        if (role == Qt::TextAlignmentRole)
            return index.column() <= int(ProfitColumn::Time) || index.column() == int(ProfitColumn::State)
                       ? QVariant(int(Qt::AlignCenter))
                       : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
            return headers_[section];
        return {};
    }

    // The adapter keeps no rows of its own, so a full reset is how the view learns of any change
    // in the study.
    void refresh()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const MinuteProfitModel& model_;
    QStringList headers_;
};

namespace {

// Blits what the page paints at the widget's size.
class ProfitChartWidget final : public QWidget {
public:
    using Painter = std::function<QImage(QSize)>;
    ProfitChartWidget(Painter paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint))
    {
        setMinimumHeight(120);
    }

protected:
    // Every paint event asks the page for a fresh image at the current size; nothing is cached.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, paint_(size()));
    }

private:
    Painter paint_;
};

// Button ids are the item indexes, so checkedId maps straight onto an enum value. The first item
// starts checked, which needs items to be non-empty.
QGroupBox* radioGroup(const QString& name, const QString& title, const QStringList& items, QButtonGroup* group,
                      bool horizontal, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    // The casts give both branches of the conditional a common QBoxLayout type.
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    layout->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(QStringLiteral("%1Item%2").arg(name).arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

MinuteProfitPage::MinuteProfitPage(Region region, RequestSink& requests, SoundSink* sound, QWidget* parent)
    : QWidget(parent), region_(region), requests_(requests), sound_(sound)
{
    setObjectName(QStringLiteral("PanelProfitMin"));
    // The adapter reads model_, so it is built before anything that refreshes it.
    table_ = new MinuteProfitTableModel(model_, this);

    title_ = new QLabel(model_.titleText(region_), this);
    title_->setObjectName(QStringLiteral("LabelProfitMinTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setStyleSheet(QStringLiteral("color: blue;"));
    resultTitle_ = new QLabel(this);
    resultTitle_->setObjectName(QStringLiteral("LabelProfitResultTitle"));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("LabelProfitResult"));
    auto* labels = new QHBoxLayout;
    labels->setSpacing(20);
    labels->addWidget(title_);
    labels->addWidget(resultTitle_);
    labels->addWidget(result_);
    labels->addStretch(1);

    periods_ = new QListWidget(this);
    periods_->setObjectName(QStringLiteral("CheckListBoxMinSelect"));
    // Row r holds the length r + 1, so list rows and minutes differ by one throughout.
    for (int minutes = 1; minutes <= 60; ++minutes) {
        // arg(minutes, 2) pads the count to width 2, for example " 5分線".
        auto* item = new QListWidgetItem(textFor("%1分線", "%1分线").arg(minutes, 2), periods_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    periods_->setMaximumWidth(150);
    // Exactly one length is checked: checking one unchecks the others.
    connect(periods_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        selectPeriod(periods_->row(item) + 1);
    });
    connect(periods_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Only a tick selects; an untick does not select anything.
        if (item->checkState() == Qt::Checked)
            selectPeriod(periods_->row(item) + 1);
    });

    button_ = new QPushButton(textFor("分線績效", "分线绩效"), this);
    button_->setObjectName(QStringLiteral("ButtonProfitMin"));
    connect(button_, &QPushButton::clicked, this, [this] { requestList(); });

    entryModes_ = new QButtonGroup(this);
    QGroupBox* entryBox = radioGroup(QStringLiteral("RadioGroupProfitMin"), textFor("開單模式", "开单模式"),
                                     {textFor("轉折價,前根導航價", "转折价,前根导航价"),
                                      textFor("中間價,當根中間價", "中间价,当根中间价"),
                                      textFor("收盤價,當根最新價", "收盘价,当根最新价")},
                                     entryModes_, false, this);
    // Ids follow the radio order of EntryMode. The mode changes the study's results, so both the
    // grid and the chart are refreshed.
    connect(entryModes_, &QButtonGroup::idClicked, this, [this](int id) {
        model_.setEntryMode(static_cast<EntryMode>(id));
        table_->refresh();
        redraw();
    });
    chartModes_ = new QButtonGroup(this);
    QGroupBox* chartBox = radioGroup(QStringLiteral("RadioGroupGrahicMode"), QString(),
                                     {QStringLiteral("全"), QStringLiteral("分"), QStringLiteral("日"),
                                      QStringLiteral("周")},
                                     chartModes_, true, this);
    // chartImage reads the chart mode, so a repaint is enough.
    connect(chartModes_, &QButtonGroup::idClicked, this, [this] { chart_->update(); });

    auto* controls = new QVBoxLayout;
    controls->addWidget(periods_, 1);
    controls->addWidget(entryBox);
    controls->addWidget(chartBox);
    controls->addWidget(button_);

    chart_ = new ProfitChartWidget([this](QSize size) { return chartImage(size); }, this);
    chart_->setObjectName(QStringLiteral("ImageProfitMin"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("StringGridProfitMin"));
    grid_->setModel(table_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->horizontalHeader()->setDefaultSectionSize(60);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Resizes of the grid's viewport drive the column widths; see eventFilter.
    grid_->viewport()->installEventFilter(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chart_);
    split->addWidget(grid_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(controls);
    body->addWidget(split, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(labels);
    layout->addLayout(body, 1);
}

MinuteProfitPage::~MinuteProfitPage() = default;

bool MinuteProfitPage::selectPeriod(int minutes)
{
    // Accepts 1..count, which is 1..60 here; any other value leaves the list as it is.
    if (minutes < 1 || minutes > periods_->count())
        return false;
    // itemChanged is blocked while states are set, so its handler does not re-enter selectPeriod
    // for every row.
    const QSignalBlocker quiet(periods_);
    for (int row = 0; row < periods_->count(); ++row)
        periods_->item(row)->setCheckState(row == minutes - 1 ? Qt::Checked : Qt::Unchecked);
    periods_->setCurrentRow(minutes - 1);
    return true;
}

int MinuteProfitPage::selectedPeriod() const
{
    for (int row = 0; row < periods_->count(); ++row)
        if (periods_->item(row)->checkState() == Qt::Checked)
            return row + 1;
    // 0 means no length is checked.
    return 0;
}

bool MinuteProfitPage::requestList()
{
    const int minutes = selectedPeriod();
    // Nothing is sent without an instrument or a checked length in 1..60.
    if (!model_.hasInstrument() || minutes < 1 || minutes > 60)
        return false;
    model_.setRequestedPeriod(minutes);
    // The labels are cleared so the previous result does not show against the new request.
    resultTitle_->clear();
    result_->clear();
    return requests_.requestStock(PageRequestKind::TradingPeriod, model_.instrument(), minutes);
}

void MinuteProfitPage::receive(WindowMessage message, std::optional<RoutingTag> tag, const QByteArray& payload)
{
    // tag is an optional, so a missing tag never matches.
    if (message != WindowMessage::Data || tag != RoutingTag::MinuteProfit)
        return;
    const SignalListStatus status = model_.apply(payload);
    // A partial list refreshes the grid as rows arrive. Only a complete one scrolls, redraws,
    // beeps and emits studyShown.
    if (status != SignalListStatus::Partial && status != SignalListStatus::Complete)
        return;
    table_->refresh();
    if (status != SignalListStatus::Complete)
        return;
    grid_->scrollToTop();
    redraw();
    ++beeps_;
    // Falls back to the system beep when there is no sound sink; beeps_ counts either way.
    if (sound_)
        sound_->beep();
    else
        QApplication::beep();
    Q_EMIT studyShown();
}

void MinuteProfitPage::setCurrentStock(const STOCK_NAME& stock)
{
    // The same kind and code means the same instrument, so the study is kept instead of reset.
    const bool same = model_.hasInstrument() && stock.kind == model_.instrument().kind
                      && stock.code == model_.instrument().code;
    if (same)
        return;
    model_.setInstrument(stock);
    table_->refresh();
    redraw();
}

void MinuteProfitPage::redraw()
{
    title_->setText(model_.titleText(region_));
    resultTitle_->setText(model_.resultTitleText());
    result_->setText(model_.resultText());
    // A complete study re-checks the length it was made for, even if another was ticked since.
    if (model_.complete())
        selectPeriod(model_.period());
    chart_->update();
}

void MinuteProfitPage::layoutGridColumns()
{
    // Each column gets an equal share of the viewport width, at least 8 px. Columns 0 and 1 are
    // then resized from two shares.
    const int share = std::max(8, grid_->viewport()->width() / kProfitColumnCount);
    for (int column = 2; column < kProfitColumnCount; ++column)
        grid_->setColumnWidth(column, share);
    // Date and time share two columns' width, 30 : 70 of one share to the
    // time; neither is cut below its text.
    const QFontMetrics metrics = grid_->fontMetrics();
    // With a share of 60, time gets 42 and date 78, unless the sample text is wider.
    const int time = std::max(share * 7 / 10, metrics.horizontalAdvance(QStringLiteral("00:00")) + 8);
    const int date = std::max(2 * share - share * 7 / 10, metrics.horizontalAdvance(QStringLiteral("00/00/00周0")) + 8);
    grid_->setColumnWidth(1, time);
    grid_->setColumnWidth(0, date);
}

bool MinuteProfitPage::eventFilter(QObject* watched, QEvent* event)
{
    // The columns follow the grid's width; a scroll bar they bring changes
    // only the height, so the widths come out the same again.
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        layoutGridColumns();
    return QWidget::eventFilter(watched, event);
}

QImage MinuteProfitPage::chartImage(QSize size) const
{
    // expandedTo keeps the image at least 1x1, so a collapsed pane never gives an empty image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const std::vector<ProfitChartPoint> points = model_.chartPoints();
    // checkedId returns -1 when no button is checked; the clamp turns that into mode 0.
    paintMinuteProfitChart(image, points, static_cast<ProfitChartMode>(std::max(0, chartModes_->checkedId())),
                           model_.decimals());
    return image;
}

} // namespace qdx
