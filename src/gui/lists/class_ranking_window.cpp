/*
 * Builds the industry class ranking window: four source buttons, of which only the buy and sell
 * buttons are enabled and toggle, a thin colour bar, and one grid each for general and detailed
 * classes. Switching a source on takes a slot in the ClassRanking and counts that list into it;
 * the slot number chooses the band colour. fillGrids copies the ranked rows into shown_, which the
 * bar delegate and the double-click handler read by row, so shown_ must be refilled together with
 * the grids. Each show runs recompute, which fetches fresh inputs and recounts every slot still
 * held.
 */
#include "gui/lists/class_ranking_window.h"

#include "core/market/stock_table.h"
#include "core/text/text_mode.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdx {

namespace {

// The seven columns follow fillGrids' cells: rank, name, bar, code, percent sum, count, total.
constexpr int kBarColumn = 2;
constexpr int kColumns = 7;

// One source list's share of a class: its colour, its percentage (clamped to 0-100 when drawn) and
// its count text.
struct Band {
    QColor colour;
    int percent = 0;
    QString text;
};

// Draws the rows' striping and, in the bar column, one band per chosen list:
// filled from the left as wide as the class's percentage for that list, with
// its count text centred on top.
class ClassBarDelegate final : public QStyledItemDelegate {
public:
    ClassBarDelegate(std::function<std::vector<Band>(int row)> bands, QObject* parent)
        : QStyledItemDelegate(parent), bands_(std::move(bands))
    {
    }

    // Rows alternate grey and white unless selected. Outside the bar column the text is drawn with
    // 2 px padding, left-aligned for the name and right-aligned otherwise.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(cell, selected ? option.palette.highlight()
                                         : QBrush(index.row() % 2 == 0 ? QColor(220, 220, 220) : Qt::white));
        if (index.column() != kBarColumn) {
            painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
            const Qt::Alignment align = index.column() == 1 ? Qt::AlignLeft : Qt::AlignRight;
            painter->drawText(cell.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter, index.data().toString());
            painter->restore();
            return;
        }
        // The bar cell is split into horizontal strips by integer division so they cover the cell
        // without gaps: height 20 with three bands gives edges 0, 6, 13, 20. A band at 37% of a
        // 100 px wide cell fills 37 px. With no sources chosen the cell shows only the row stripe.
        const std::vector<Band> bands = bands_(index.row());
        const int count = static_cast<int>(bands.size());
        for (int i = 0; i < count; ++i) {
            const int top = cell.top() + cell.height() * i / count;
            const int bottom = cell.top() + cell.height() * (i + 1) / count;
            const QRect band(cell.left(), top, cell.width(), bottom - top);
            const int percent = std::clamp(bands[i].percent, 0, 100);
            painter->fillRect(QRect(band.left(), band.top(), band.width() * percent / 100, band.height()),
                              bands[i].colour);
            painter->setPen(Qt::black);
            painter->drawText(band, Qt::AlignCenter, bands[i].text);
        }
        painter->restore();
    }

private:
    std::function<std::vector<Band>(int row)> bands_;
};

// Read-only grid with single whole-row selection and no headers; the rows are a fixed font height
// plus 5. The bar column stretches over the width left after the fixed columns, and the name
// column's width is set by fillGrids.
QTableWidget* makeGrid(const QString& name, QWidget* parent)
{
    auto* grid = new QTableWidget(0, kColumns, parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setVisible(false);
    const int rowHeight = grid->fontMetrics().height() + 5;
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Nine rows show at a time.
    grid->setMinimumHeight(9 * rowHeight + 2 * grid->frameWidth());
    for (const auto& [column, width] : {std::pair{0, 30}, {3, 44}, {4, 40}, {5, 40}, {6, 40}})
        grid->setColumnWidth(column, width);
    grid->horizontalHeader()->setSectionResizeMode(kBarColumn, QHeaderView::Stretch);
    return grid;
}

} // namespace

TDlgListStock::TDlgListStock(Region region, std::function<ClassRankingInputs()> inputs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), region_(region), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("TDlgListStock"));
    setWindowTitle(textFor("行業別排名", "行业别排名"));
    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"漲幅排名", "涨幅排名"}, {"跌幅排名", "跌幅排名"}, {"主力強排名", "主力强排名"}, {"主力弱排名", "主力弱排名"}};
    // Only the first two buttons are stored and connected; their index doubles as the source
    // number passed to toggleSource.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(textFor(captions[i].first, captions[i].second), this);
        button->setObjectName(QStringLiteral("SourceButton%1").arg(i + 1));
        button->setCheckable(i < 2);
        // The main-force rankings have no list behind them.
        button->setEnabled(i < 2);
        buttons->addWidget(button);
        if (i < 2) {
            sourceButtons_[static_cast<std::size_t>(i)] = button;
            connect(button, &QPushButton::toggled, this, [this, i](bool down) { toggleSource(i, down); });
        }
    }
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    // OK only hides the window, so its state and chosen sources remain for the next show.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(ok);

    colourBar_ = new QWidget(this);
    colourBar_->setObjectName(QStringLiteral("ColourBar"));
    colourBar_->setFixedWidth(8);
    colourBar_->setAutoFillBackground(true);

    auto* gridsColumn = new QVBoxLayout;
    const std::pair<const char*, const char*> titles[] = {{"一般行業別排名", "一般行业别排名"},
                                                          {"詳細行業別排名", "详细行业别排名"}};
    for (int level = 0; level < 2; ++level) {
        auto* title = new QLabel(textFor(titles[level].first, titles[level].second), this);
        title->setTextFormat(Qt::PlainText);
        QTableWidget* grid = makeGrid(level == 0 ? QStringLiteral("StringGridGeneral")
                                                 : QStringLiteral("StringGridDetailed"),
                                      this);
        // Rows beyond shown_ get no bands. Otherwise there is one band per slot in use, in
        // slotsInUse order, which is also the order of the joined count texts in the bar column's
        // cell.
        grid->setItemDelegate(new ClassBarDelegate(
            [this, level](int row) {
                std::vector<Band> bands;
                const auto& rows = shown_[static_cast<std::size_t>(level)];
                if (row < 0 || row >= static_cast<int>(rows.size()))
                    return bands;
                for (const int slot : ranking_.slotsInUse()) {
                    const ClassRankRow& r = rows[static_cast<std::size_t>(row)];
                    bands.push_back({slotColour(slot), r.percents[static_cast<std::size_t>(slot)], r.countText(slot)});
                }
                return bands;
            },
            grid));
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, level](int row, int) {
            const auto& rows = shown_[static_cast<std::size_t>(level)];
            if (row < 0 || row >= static_cast<int>(rows.size()))
                return;
            // classIndex is 0-based, so the signal carries 1-based numbers, with 0 in the other
            // level's argument.
            const int number = rows[static_cast<std::size_t>(row)].classIndex + 1;
            if (level == 0)
                Q_EMIT classChosen(number, 0);
            else
                Q_EMIT classChosen(0, number);
        });
        grids_[static_cast<std::size_t>(level)] = grid;
        gridsColumn->addWidget(title);
        gridsColumn->addWidget(grid, 1);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(colourBar_);
    layout->addLayout(gridsColumn, 1);
    resize(760, 560);
}

// Any slot outside 0 to kRankingSlots - 1 draws grey.
QColor TDlgListStock::slotColour(int slot)
{
    static const QColor colours[kRankingSlots] = {Qt::red, Qt::blue, QColor(255, 0, 255), QColor(0, 255, 255),
                                                  Qt::yellow};
    return slot >= 0 && slot < kRankingSlots ? colours[slot] : QColor(Qt::gray);
}

void TDlgListStock::showEvent(QShowEvent* event)
{
    // Counting runs before the base class shows the window, so the grids are current when they
    // first appear.
    recompute();
    QDialog::showEvent(event);
}

void TDlgListStock::recompute()
{
    const ClassRankingInputs in = inputs_();
    // Without a table, an empty static table stands in so setClasses always receives a reference.
    static const StockTable empty;
    ranking_.setClasses(in.classes, in.table ? *in.table : empty, region_);
    // Only sources whose button holds a slot are counted again.
    for (int source = 0; source < 2; ++source) {
        const int slot = sourceSlot_[static_cast<std::size_t>(source)];
        if (slot >= 0)
            ranking_.countSlot(slot, source == 0 ? in.buyList : in.sellList);
    }
    fillGrids();
}

void TDlgListStock::toggleSource(int source, bool down)
{
    // Pressing takes a slot and counts that list into it; releasing frees it. A repeated state
    // (down while already holding a slot) changes nothing, but the grids are refilled and a beep
    // sounds on every toggle.
    int& slot = sourceSlot_[static_cast<std::size_t>(source)];
    if (down && slot < 0) {
        slot = ranking_.takeSlot();
        const ClassRankingInputs in = inputs_();
        ranking_.countSlot(slot, source == 0 ? in.buyList : in.sellList);
    } else if (!down && slot >= 0) {
        ranking_.freeSlot(slot);
        slot = -1;
    }
    fillGrids();
    QApplication::beep();
}

void TDlgListStock::fillGrids()
{
    const std::vector<int> slots = ranking_.slotsInUse();
    for (int level = 0; level < 2; ++level) {
        auto& rows = shown_[static_cast<std::size_t>(level)];
        rows = ranking_.ranked(level == 0 ? ClassLevel::General : ClassLevel::Detailed);
        QTableWidget* grid = grids_[static_cast<std::size_t>(level)];
        grid->setRowCount(static_cast<int>(rows.size()));
        // The name column is at least 200 px, widened to the longest name plus 4.
        int nameWidth = 200;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const ClassRankRow& row = rows[static_cast<std::size_t>(r)];
            // Count sums the counts of all slots in use; with no source chosen it stays 0.
            int count = 0;
            for (const int slot : slots)
                count += row.counts[static_cast<std::size_t>(slot)];
            QStringList bandTexts;
            for (const int slot : slots)
                bandTexts << row.countText(slot);
            const QStringList cells{QString::number(r + 1), row.name, bandTexts.join(QLatin1Char(' ')), row.code,
                                    QString::number(row.percentSum(slots)), QString::number(count),
                                    QString::number(row.total)};
            for (int c = 0; c < kColumns; ++c) {
                // Existing items are reused, so only rows added since the last fill get new items.
                auto* item = grid->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    grid->setItem(r, c, item);
                }
                item->setText(cells[c]);
            }
            nameWidth = std::max(nameWidth, grid->fontMetrics().horizontalAdvance(row.name) + 4);
        }
        grid->setColumnWidth(1, nameWidth);
        // The bar column is painted from shown_ rather than the item text, so the viewport is
        // repainted explicitly.
        grid->viewport()->update();
    }
    // The colour bar beside the buttons shows each chosen list's colour.
    QPalette palette = colourBar_->palette();
    // A vertical gradient in object coordinates: the top half takes the buy list's colour and the
    // bottom half the sell list's. Stops at 0 and 0.4999 and at 0.5 and 0.9999 make a hard edge
    // between the halves, and a source without a slot takes the window colour so its half blends
    // in.
    QLinearGradient stripes(0, 0, 0, 1);
    stripes.setCoordinateMode(QGradient::ObjectMode);
    for (int source = 0; source < 2; ++source) {
        const int slot = sourceSlot_[static_cast<std::size_t>(source)];
        const QColor colour = slot >= 0 ? slotColour(slot) : this->palette().window().color();
        stripes.setColorAt(source * 0.5, colour);
        stripes.setColorAt(source * 0.5 + 0.4999, colour);
    }
    palette.setBrush(QPalette::Window, QBrush(stripes));
    colourBar_->setPalette(palette);
}

} // namespace qdx
