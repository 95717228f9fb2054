#pragma once
// Numbers of the messages between the main window, the connection and the
// workspace windows. Posted messages become queued calls and sent messages
// direct calls; the numbers are kept so each call can be traced to its role.
namespace qdx {

enum class WindowMessage : int {
    Data = 1027,               // payload + routing tag to every workspace window
    DataProfit = 1028,         // profit figures of a day series
    DataDayEnergy = 1029,      // day energy list
    DataMinuteSignals = 1030,  // minute signal list, first minute chart
    DataMinuteSignals2 = 1031, // minute signal list, second minute chart
    WatchListsChanged = 1033,
    StockListOption = 1035,
    StockTableLoaded = 1039,
    ConnectionGone = 1059,
    ResolveAndConnect = 1124,
    Parse = 1125,
    Relayout = 1126,
    LoginFlow = 1127,
    WindowClosed = 1128,
    NewVersion = 1129,
    ShowPopup = 1130,
    BuildAuxiliaryWindows = 1136,
};

} // namespace qdx
