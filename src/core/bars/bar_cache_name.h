#pragma once
// The file name of an instrument's bar cache: "<kind><market><code>". Code
// bytes outside [A-Za-z0-9_-] (China prefix bytes, '/', '.', '%') are
// written as %XX, so a name never leaves its directory and two codes never
// share a file. Empty for an empty code.
#include "core/market/stock_name.h"

#include <QString>

namespace qdx {

QString barCacheFileName(const STOCK_NAME& stock);

} // namespace qdx
