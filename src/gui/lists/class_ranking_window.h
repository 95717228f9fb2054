#pragma once
// The industry class ranking window: the general classes above, the detailed
// classes below, ranked by the share of their stocks in the reference buy
// and/or sell list. Each chosen list has a colour and draws one band of the
// bar column. Everything is counted again each time the window is shown.
#include "core/lists/class_ranking.h"

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;
class QWidget;

namespace qdx {

// What the ranking counts: the class tables, the stock table and the two
// source lists (current records of the buy and the sell list).
struct ClassRankingInputs {
    ClassLists classes;
    const StockTable* table = nullptr;
    std::vector<STOCK_NAME> buyList;
    std::vector<STOCK_NAME> sellList;
};

class TDlgListStock final : public QDialog {
    Q_OBJECT
public:
    TDlgListStock(Region region, std::function<ClassRankingInputs()> inputs, QWidget* parent = nullptr);

    const ClassRanking& ranking() const { return ranking_; }
    QTableWidget* generalGrid() const { return grids_[0]; }
    QTableWidget* detailedGrid() const { return grids_[1]; }
    // Recounts the classes and the chosen lists and redraws.
    void recompute();
    // The slot colours: red, blue, fuchsia, aqua, yellow.
    static QColor slotColour(int slot);

Q_SIGNALS:
    // A class was double-clicked: a general class (1-based classGroupNo,
    // classNo 0) or a detailed class (classNo, classGroupNo 0).
    void classChosen(int classGroupNo, int classNo);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void toggleSource(int source, bool down);
    void fillGrids();

    Region region_;
    std::function<ClassRankingInputs()> inputs_;
    ClassRanking ranking_;
    // Per source (0 buy, 1 sell): the slot it holds, -1 while its button is up.
    std::array<int, 2> sourceSlot_{-1, -1};
    std::array<QPushButton*, 2> sourceButtons_{};
    std::array<QTableWidget*, 2> grids_{};
    std::array<std::vector<ClassRankRow>, 2> shown_;
    QWidget* colourBar_ = nullptr;
};

} // namespace qdx
