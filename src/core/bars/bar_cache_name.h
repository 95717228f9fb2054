#pragma once
// The file name of an instrument's bar cache: "<kind>.<market>.<code>". Code
// bytes outside [A-Za-z0-9_-] (China prefix bytes, '/', '.', '%') are
// written as %XX, so a name never leaves its directory, two codes never
// share a file, and the two dots are the only dots in the name: kind 1 of
// market 12 and kind 11 of market 2 get different files. Empty for an empty
// code.
//
// Earlier versions joined the three parts with no separator; those files
// ("1600000" style, never holding a dot) are no longer read, since one of
// them may hold the bars of another instrument. They are left where they are
// and a chart fetches its bars again.
#include "core/market/stock_name.h"

#include <QString>

namespace qdx {

QString barCacheFileName(const STOCK_NAME& stock);

} // namespace qdx
