#pragma once
// The scrambling constants in use: the demo defaults, with the link and file
// constants overridden by the application key so that an operator's
// deployment can match its own server and files.
#include "core/codec/scramble_keys.h"

#include <QString>

namespace qdx {

// Decimal text values under appKey, each 0..255: LinkAddend, LinkMaskUp,
// LinkMaskDown, FileAddend, FileMask. An invalid value is ignored with a
// warning and the default stays.
ScrambleKeys loadScrambleKeys(const QString& appKey);

} // namespace qdx
