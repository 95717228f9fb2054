#pragma once
// The two-digit shortcut entries of the China region's stock picker: records
// with an empty code whose raw code names a list ("20"-"41" industry groups,
// "50"-"59" the user's watch lists, "60"-"62" international lists, "70"-"78"
// signal lists, "80"-"89" rankings). A window that receives one opens the
// list it names instead of showing a stock.
#include "core/market/stock_name.h"

#include <QStringView>
#include <span>
#include <vector>

namespace qdx {

// Every entry in code order, names in GB2312.
std::span<const STOCK_NAME> pickerShortcuts();

// The entries listed for a typed text: one digit 2-8 lists every entry that
// starts with it, two characters the entry equal to them; nothing otherwise.
std::vector<STOCK_NAME> shortcutsFor(QStringView typed);

// A record that names a shortcut list rather than a stock.
bool isPickerShortcut(const STOCK_NAME& record);

} // namespace qdx
