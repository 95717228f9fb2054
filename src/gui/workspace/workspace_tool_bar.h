#pragma once
// ToolBarFunc: the function tool bar of a workspace window. Its switch
// buttons hold the window's chart switches and hand them to the day chart
// and both minute charts at every change; the decision preset button steps
// through the three presets; the command buttons run what the main window
// registered in the shared command table (disabled while nothing is
// registered) or, for the foreign lists, fill the window's stock name list.
#include "core/config/region.h"
#include "core/workspace/chart_switches.h"

#include <QToolBar>

#include <functional>

class QMenu;
class QToolButton;

namespace qdx {

class TFormClient;
class WorkspaceCommands;
enum class WorkspaceCommand;

class WorkspaceToolBar : public QToolBar {
    Q_OBJECT
public:
    WorkspaceToolBar(TFormClient& client, WorkspaceCommands& commands, Region region, bool futuresSpot,
                     QWidget* parent = nullptr);

    const ChartSwitches& switches() const { return switches_; }
    // Sets every switch button and hands the switches to the charts.
    void setSwitches(const ChartSwitches& switches);
    // The preset the next use of the decision preset button applies (0..2).
    int decisionPreset() const { return preset_; }
    void applyNextDecisionPreset();

    QMenu* trendMenu() const { return trendMenu_; }
    QMenu* conditionMenu() const { return conditionMenu_; }

Q_SIGNALS:
    // The switches changed and reached the charts (a button, a menu, a preset).
    void switchesChanged();

private:
    QToolButton* addSwitch(const char* name, const QString& text, const QString& hint, bool ChartSwitches::*field);
    QToolButton* addButton(const char* name, const QString& text, const QString& hint);
    QToolButton* addCommand(const char* name, const QString& text, const QString& hint, WorkspaceCommand command);
    void buildSwitchButtons();
    void buildCommandButtons();
    void changeSwitches(const std::function<void(ChartSwitches&)>& change);
    void applyToCharts();
    void syncButtons();
    void syncCommands();
    void addToWatchList();

    TFormClient& client_;
    WorkspaceCommands& commands_;
    Region region_;
    bool futuresSpot_;
    ChartSwitches switches_;
    int preset_ = 0;
    std::vector<std::pair<QToolButton*, bool ChartSwitches::*>> switchButtons_;
    std::vector<std::pair<QToolButton*, WorkspaceCommand>> commandButtons_;
    QToolButton* trendButton_ = nullptr;
    QToolButton* arrowsButton_ = nullptr;
    QToolButton* shortArrowsButton_ = nullptr;
    QToolButton* volumeButton_ = nullptr;
    QToolButton* ratioButton_ = nullptr;
    QToolButton* inventoryModeButton_ = nullptr;
    QToolButton* trendModeButton_ = nullptr;
    QMenu* trendMenu_ = nullptr;
    QMenu* inventoryMenu_ = nullptr;
    QMenu* trendModeMenu_ = nullptr;
    QMenu* conditionMenu_ = nullptr;
};

} // namespace qdx
