#pragma once
// What a workspace window remembers between runs, under its own settings
// key "<application key>\W<tag>": the page and instrument on show, the
// minute pages' bar lengths, the chart switches, the flash panel's share of
// the page and the flash chart's density and mode, whether the small tick
// chart is shown, and, for a window docked in the main window, its
// rectangle and state. Every value is text; one that is absent, not a
// number or out of range takes its default.
#include "core/config/region.h"
#include "core/market/stock_name.h"
#include "core/workspace/chart_switches.h"

#include <QRect>
#include <QString>
#include <optional>

namespace qdx {

class StockTable;

struct WorkspaceSettings {
    // Docked windows only; a floating window keeps its own placement.
    QRect rect{0, 0, 700, 400};
    bool maximized = true;
    // The saved page code; none: start on the quote page. On save, none
    // leaves the stored value as it is (the web pages).
    std::optional<int> activePageCode;
    // "code" in the Taiwan region, "kind,rawCode" in the China region; empty:
    // no instrument (on save: the stored one stays).
    QString stockId;
    int firstMinute = 10;
    int secondMinute = 20;
    int decisionPreset = 0;   // written at close, never read back
    bool showSmallTick = true;
    ChartSwitches switches;
    int flashPercent = 0;     // 0: the panel at its minimum height
    std::optional<int> flashDensity;   // 1..500
    std::optional<int> flashMode;      // 0..3
};

struct WorkspaceSettingsScope {
    QString appKey;
    int tag = 0;
    Region region = Region::China;
    bool futuresSpot = false;
    bool docked = true;   // a child window of the main window
};

QString workspaceSettingsKey(const QString& appKey, int tag);

// A stored rectangle moved (and, when larger, shrunk) so that it lies inside
// the area the window is shown in: a monitor or workspace area that got
// smaller since it was saved must not leave the window out of reach.
QRect visibleChildRect(const QRect& stored, const QSize& area);

WorkspaceSettings loadWorkspaceSettings(const WorkspaceSettingsScope& scope);
// False when the store could not be written.
bool saveWorkspaceSettings(const WorkspaceSettingsScope& scope, const WorkspaceSettings& settings);

// The stored form of an instrument, and the instrument a stored form names
// in a table (none when the table does not know it). A China-region value
// without a comma is looked up by code alone.
QString stockIdFor(const STOCK_NAME& stock, Region region);
const STOCK_NAME* findStoredStock(const StockTable& table, const QString& stockId, Region region);

} // namespace qdx
