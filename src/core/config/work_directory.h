#pragma once
// The work directory holds every data file. Its default is a folder under the
// user's data directory, one per region and build row. Paths are always
// absolute; the process never changes its current directory.
#include "core/config/app_config.h"

#include <QString>
#include <optional>

namespace qdx {

// Folder name of the default work directory of a row and region.
QString defaultWorkDirName(const BrandVariant& variant, Region region);

// dataRoot is the user's data directory (QStandardPaths::GenericDataLocation
// in the terminal, a temporary folder in tests).
QString defaultWorkDir(const BrandVariant& variant, Region region, const QString& dataRoot);

// The stored value when it is a usable absolute path, else the default. Brand
// LM replaces a stored general China default by its own.
QString chooseWorkDir(const std::optional<QString>& stored, const BrandVariant& variant,
                      Region region, const QString& dataRoot);

// Creates the folder when missing, for its owner only; false when it neither exists nor can be made.
bool ensureWorkDir(const QString& path);

} // namespace qdx
