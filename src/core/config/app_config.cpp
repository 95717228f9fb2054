/*
 * Builds the default configuration of a brand row and resolves data-file paths in the work
 * directory.
 */
#include "core/config/app_config.h"

#include <QDir>

namespace qdx {

QString versionFor(const BrandVariant& variant)
{
    return variant.switches.futuresSpot ? QStringLiteral("3.0292") : QStringLiteral("2.2196");
}

AppConfig defaultAppConfig(const BrandVariant& variant, TextMode textMode)
{
    AppConfig config;
    config.variant = variant;
    config.textMode = textMode;
    config.version = versionFor(variant);
    config.domains = variant.defaultDomains;
    return config;
}

QString AppConfig::filePath(DataFile file) const
{
    // The file name depends on the region, so region should be set before paths are taken.
    return QDir(workDir).filePath(fileName(file));
}

} // namespace qdx
