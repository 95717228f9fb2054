/*
 * Holds the picker's matches and gives the view one display string per row. setResults swaps the
 * whole vector inside a model reset, and pickerRowText builds a row's text only when the view
 * asks.
 */
#include "gui/dialogs/picker_result_model.h"

#include "core/picker/stock_picker_search.h"

namespace qdx {

PickerResultModel::PickerResultModel(Region region, QObject* parent)
    : QAbstractListModel(parent)
    , region_(region)
{
}

void PickerResultModel::setResults(std::vector<STOCK_NAME> results)
{
    beginResetModel();
    results_ = std::move(results);
    endResetModel();
}

int PickerResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(results_.size());
}

QVariant PickerResultModel::data(const QModelIndex& index, int role) const
{
    // Other roles, and rows past the vector's end, give an empty QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(results_.size()))
        return {};
    return pickerRowText(results_[std::size_t(index.row())], region_);
}

} // namespace qdx
