/*
 * Builds two-grid list window content. buildTwoGridList creates one TwoGridBuilder per call, runs
 * the add routine for the list's payload format, and moves the result out with take(). The
 * constructor sets the title and the column titles, which both grids share. Each add routine turns
 * records into rows and picks the upper or lower grid. The choice comes from an energy flag, a
 * state number, or the sign of the first value, and every row passes through addListRow with
 * capacity_.
 */
#include "core/lists/two_grid_list.h"

#include "core/files/energy_ranking.h"
#include "core/files/list_texts.h"
#include "core/files/pick_lists_from_bs.h"
#include "core/files/selected_stocks.h"
#include "core/files/user_pick_lists.h"
#include "core/lists/list_rows.h"
#include "core/market/stock_table.h"

#include <initializer_list>

namespace qdx {

namespace {

class TwoGridBuilder {
public:
    // For example, a table of 1000 records gives a capacity of 1002 kept stocks per grid. An empty
    // table gives 0, so nothing is kept.
    TwoGridBuilder(TwoGridList list, const StockTable& table, Region region)
        : list_(list), table_(table), region_(region),
          capacity_(table.count() > 0 ? table.count() + 2 : 0)
    {
        out_.title = twoGridTitle(list);
        out_.upper.titles = twoGridColumnTitles(list, region);
        // The lower grid copies the upper titles now. addUserPick copies them again after it
        // appends the list's own titles.
        out_.lower.titles = out_.upper.titles;
    }

    // out_ is moved out, so take is meant to be called once, after the add routine.
    TwoGridContent take() { return std::move(out_); }

    void addEnergy(QByteArrayView payload, bool recentDays)
    {
        // TwoGridContent defaults to counted. Only the energy lists turn it off, so their caption
        // has no counts and both grids stay shown.
        out_.counted = false;
        const QList<EnergyRecord> records = parseEnergyRanking(payload);
        for (qsizetype index = 0; index < records.size(); ++index) {
            const EnergyRecord& r = records[index];
            QStringList cells{energyCodeText(r.code), listCellText(r.name, region_)};
            // Six value columns follow the code and name, in this fixed order, matching the energy
            // column titles.
            for (const QByteArray* field : {&r.rank, &r.energy, &r.retailHolder, &r.solidHolder,
                                            &r.largeHolder, &r.mainPlayer})
                cells << listCellText(*field, region_);
            if (index == 0 && recentDays) {
                // The first record of the recent-day list is a second heading
                // line over both grids, not a stock.
                out_.upper.headingRows << cells;
                out_.lower.headingRows << cells;
                continue;
            }
            // The first real-time record stays above even when its energy is
            // negative; every record takes one row of one grid only.
            const bool upper = index == 0 || !r.lowerGrid;
            // The kept stock is built from the listed code and name, so codes missing from the
            // table are still kept.
            const STOCK_NAME kept = keptAsListed(r.code, cells[1], region_);
            addListRow(upper ? out_.upper : out_.lower, std::move(cells), kept, capacity_);
        }
    }

    void addSelected(QByteArrayView payload)
    {
        // Selected stocks always carry name marks, and their rows have no extra value cells.
        for (const SelectedStock& s : parseSelectedStocks(payload).stocks)
            addState(s.code, s.state, {}, true);
    }

    void addPickStates(const PickListsFromBs& picks, std::initializer_list<int> sections, bool marks)
    {
        // Section numbers are 1-based and index sections[section - 1]. For example, PickTopBottom
        // reads sections[1] and sections[2].
        for (const int section : sections) {
            for (const PickRecord& record : picks.sections[static_cast<std::size_t>(section - 1)]) {
                QStringList values;
                // Only the decision section adds its two values as extra cells. The other sections
                // show the code, the name and the state text alone.
                if (section == 1)
                    values << listCellText(record.first, region_) << listCellText(record.second, region_);
                addState(record.code, record.marker, values, marks);
            }
        }
    }

    void addPickValues(const PickListsFromBs& picks, std::initializer_list<int> sections)
    {
        for (const int section : sections) {
            // Each record contributes its first and second values, and the sign of the first picks
            // the grid.
            for (const PickRecord& record : picks.sections[static_cast<std::size_t>(section - 1)])
                addValues(record.code, {record.first, record.second});
        }
    }

    void addUserPick(QByteArrayView payload)
    {
        const std::optional<UserPickList> list = parseUserPickList(payload);
        // When the payload does not parse, the window keeps the constructor's title and titles and
        // both grids stay empty.
        if (!list)
            return;
        // The user pick list replaces the window title with its own.
        out_.title = listCellText(list->title, region_);
        // The parser reads at most kUserPickMaxColumnTitles titles, so the
        // server cannot make the grids wider than that.
        for (const QByteArray& title : list->columnTitles)
            out_.upper.titles << decodeTitle(title);
        // Copied again so the lower grid also has the appended titles.
        out_.lower.titles = out_.upper.titles;
        for (const UserPickRow& row : list->rows)
            addValues(row.code, row.values);
    }

private:
    QString decodeTitle(QByteArrayView bytes) const { return listCellText(bytes, region_); }

    // Energy lists show the code as sent; in the China region without the
    // leading market letter.
    QString energyCodeText(QByteArrayView code) const
    {
        if (region_ == Region::China && !code.isEmpty())
            code = code.sliced(1);
        return QString::fromLatin1(code);
    }

    void addState(QByteArrayView code, int state, const QStringList& values, bool marks)
    {
        // Codes the table does not know are skipped, so no row and no kept stock come from them.
        const STOCK_NAME* stock = table_.FindStockByCode(code);
        if (!stock)
            return;
        // The select lists and the decision list show strength state texts. The remaining pick
        // lists show pick state texts.
        const bool strength = list_ == TwoGridList::SelectEnd || list_ == TwoGridList::SelectReal
                              || list_ == TwoGridList::PickDecision;
        QStringList cells = stockCodeAndName(*stock, region_);
        cells << (strength ? strengthStateText(state) : pickStateText(state)) << values;
        // Strong states (3, 4) and continued long (5) go above.
        const bool upper = state >= 3 && state <= 5;
        // The name is taken before cells is moved. With marks, state 4 appends "+", state 2
        // appends "-", and any other state appends a space, so "ABC" with state 4 is kept as
        // "ABC+".
        QString keptName = cells[1];
        if (marks)
            keptName += state == 4 ? QStringLiteral("+") : state == 2 ? QStringLiteral("-") : QStringLiteral(" ");
        addListRow(upper ? out_.upper : out_.lower, std::move(cells), withName(*stock, keptName, region_),
                   capacity_);
    }

    void addValues(QByteArrayView code, const QList<QByteArray>& values)
    {
        const STOCK_NAME* stock = table_.FindStockByCode(code);
        if (!stock)
            return;
        QStringList cells = stockCodeAndName(*stock, region_);
        for (const QByteArray& value : values)
            cells << listCellText(value, region_);
        // The first value's sign chooses the grid.
        const bool upper = values.isEmpty() || !values.front().trimmed().startsWith('-');
        const STOCK_NAME kept = withName(*stock, cells[1], region_);
        addListRow(upper ? out_.upper : out_.lower, std::move(cells), kept, capacity_);
    }

    TwoGridList list_;
    const StockTable& table_;
    Region region_;
    int capacity_;
    TwoGridContent out_;
};

} // namespace

QString TwoGridContent::caption() const
{
    if (!counted)
        return title;
    // For example, title "T" with three stocks kept above and none below gives "T ( 3 , 0 )".
    return QStringLiteral("%1 ( %2 , %3 )").arg(title).arg(upper.keptCount()).arg(lower.keptCount());
}

// A counted list shows only the grids that keep stocks; when neither does,
// the upper grid stays so the window is not blank.
bool TwoGridContent::upperShown() const
{
    // With counted set: upper 0 and lower 5 hides the upper grid, while upper 0 and lower 0 shows
    // it.
    return !counted || upper.keptCount() > 0 || lower.keptCount() == 0;
}

// With counted set and lower 0, the lower grid is hidden.
bool TwoGridContent::lowerShown() const { return !counted || lower.keptCount() > 0; }

TwoGridContent buildTwoGridList(TwoGridList list, QByteArrayView payload, const StockTable& table, Region region)
{
    TwoGridBuilder b(list, table, region);
    switch (list) {
    case TwoGridList::EnergyDay: b.addEnergy(payload, true); break;
    case TwoGridList::EnergyReal: b.addEnergy(payload, false); break;
    case TwoGridList::SelectEnd:
    case TwoGridList::SelectReal: b.addSelected(payload); break;
    case TwoGridList::UserPick: b.addUserPick(payload); break;
    // All pick lists share one payload format, so it is parsed once here and the sections are
    // chosen below.
    default: {
        const PickListsFromBs picks = parsePickListsFromBs(payload);
        switch (list) {
        case TwoGridList::PickDecision: b.addPickStates(picks, {1}, true); break;
        case TwoGridList::PickTopBottom: b.addPickStates(picks, {2, 3}, false); break;
        case TwoGridList::PickOverBoughtSold: b.addPickStates(picks, {4, 5}, false); break;
        case TwoGridList::PickContinued: b.addPickStates(picks, {10, 11}, false); break;
        case TwoGridList::PickEnergy3Days: b.addPickValues(picks, {6, 7}); break;
        case TwoGridList::PickEnergy6Days: b.addPickValues(picks, {8, 9}); break;
        default: break;
        }
    }
    }
    return b.take();
}

} // namespace qdx
