#pragma once
// What the terminal loads from its cache files in offline mode, in order.
// The main window walks the list and hands each entry to the loader of its
// step; an entry whose files are missing, empty or unreadable is skipped
// without a message.
#include "core/config/region.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {


enum class OfflineStep {
    ShowOfflineStatus,   // "離線模式." in the status panel; no file
    ServerConfig,        // LoginMsgURL<n>.dat, n = number
    WatchLists,
    StockTable,          // the binary table, or the legacy text table (see below)
    StockStates,
    BuySellStates,
    GainMoney,
    GainPercent,
    EnergyDay,
    EnergyReal,
    SelectStockEnd,
    SelectStockReal,
    PickListsFromBs,
    UserPickList,        // number = list number 0-19
    ConditionSearch,
    RollWeightMessage,
    RollMessage,
    FuturesSynthesis,    // Taiwan only; number = slot 0
    FuturesContract,     // Taiwan only; number = slot 1-4
    FuturesHistory,      // Taiwan only; number = slot 1-4
    RedrawTrend,         // read the trend strip's cache (core/trend/trend_cache.h) and redraw it
};

struct OfflineLoadEntry {
    OfflineStep step = OfflineStep::ShowOfflineStatus;
    QStringList fileNames;   // names in the work directory; empty for steps without a file
    int replyType = -1;      // the reply (ReplyType) whose payload the file holds; -1 without a file
    int number = -1;         // sub-type, list number or futures slot where the step has one
};

// The order for a region. Server configuration: sub-types 0 (login notice),
// 1 (help menu) and 4 (industry classes, read before the stock table so its
// records get their groups). The key table (3) is not reloaded: it would set
// the server domains and service addresses from a file. The stock table entry
// lists the binary table first and the legacy text table ("StockName.dat",
// reply type 3) second; offlineStockTableFile picks the one to read.
QList<OfflineLoadEntry> offlineLoadOrder(Region region);

// The stock table file offline mode reads: the binary table when the stored
// version (the settings value "Version") is 1.21 or later, otherwise, and
// when no readable version is stored, the legacy text table.
QString offlineStockTableFile(const std::optional<QString>& storedVersion, Region region);

// Texts of the offline mode and of the "save for offline" switch.
QString offlineModeStatusText();
QString saveForOfflineQuestion(const QString& workDir);
QString saveForOfflineQuestionCaption();
QString saveForOfflineOffText();

} // namespace qdx
