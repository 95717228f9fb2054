#pragma once
// Reads what start-up takes from the settings store into the configuration:
// preferences, the work directory (written and created when missing) and the
// server domains. Problems are returned, not shown: the caller says so once.
#include "core/codec/scramble_keys.h"
#include "core/config/app_config.h"

#include <QStringList>

namespace qdx {

struct StartupReport {
    bool workDirUsable = true;
    QStringList problems;   // user-readable, in the current script
};

// dataRoot is the user's data directory under which default work directories live.
StartupReport loadStartupSettings(AppConfig& config, const QString& dataRoot,
                                  const ScrambleKeys& keys);

} // namespace qdx
