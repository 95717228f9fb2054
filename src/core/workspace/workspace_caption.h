#pragma once
// The caption of a workspace window: its number before an instrument is
// chosen, then the instrument. China captions carry the market label, the
// code without its prefix byte, the name and the risk reminder; Taiwan
// captions the code and the name.
#include "core/config/region.h"
#include "core/market/stock_name.h"

#include <QString>

namespace qdx {

QString workspaceCaption(int tag, const STOCK_NAME* stock, Region region);
// The instrument alone, "%s%s %s": market label and code (China) or code
// (Taiwan), then the name; empty without an instrument.
QString instrumentTitle(const STOCK_NAME* stock, Region region);

} // namespace qdx
