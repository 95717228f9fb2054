#pragma once
// The stock picker's matches as a list model: a keystroke replaces the whole
// answer, which may hold half the stock table, so the row texts are made
// only for the rows the view draws.
#include "core/market/stock_name.h"
#include "core/config/region.h"

#include <QAbstractListModel>
#include <vector>

namespace qdx {

class PickerResultModel : public QAbstractListModel {
public:
    explicit PickerResultModel(Region region, QObject* parent = nullptr);

    void setResults(std::vector<STOCK_NAME> results);
    const std::vector<STOCK_NAME>& results() const { return results_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Region region_;
    std::vector<STOCK_NAME> results_;
};

} // namespace qdx
