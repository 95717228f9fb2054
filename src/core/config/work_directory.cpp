/*
 * Picks and creates the work directory. The default name follows the region and the brand
 * switches, and a stored path is used only when it is absolute.
 */
#include "core/config/work_directory.h"

#include "core/config/private_directory.h"

#include <QDir>
#include <QFileInfo>

namespace qdx {

QString defaultWorkDirName(const BrandVariant& variant, Region region)
{
    if (region == Region::Taiwan)
        return QStringLiteral("QDXDC_TW");
    // Checked in order: Taiwan takes precedence over any switch, and futuresSpot over lm.
    if (variant.switches.futuresSpot)
        return QStringLiteral("QDXDC_SF_CN");
    if (variant.switches.lm)
        return QStringLiteral("WOLT_CN");
    return QStringLiteral("QDXDC_CN");
}

QString defaultWorkDir(const BrandVariant& variant, Region region, const QString& dataRoot)
{
    return QDir::cleanPath(QDir(dataRoot).absoluteFilePath(defaultWorkDirName(variant, region)));
}

QString chooseWorkDir(const std::optional<QString>& stored, const BrandVariant& variant,
                      Region region, const QString& dataRoot)
{
    const QString fallback = defaultWorkDir(variant, region, dataRoot);
    if (!stored || stored->trimmed().isEmpty())
        return fallback;
    // cleanPath folds "a/./b/../c" into "a/c", so the name test below sees the real last folder.
    const QString path = QDir::cleanPath(stored->trimmed());
    // A relative path would depend on where the terminal was started from.
    if (!QDir::isAbsolutePath(path))
        return fallback;
    // Example: "/data/QDXDC_CN" becomes "/data/WOLT_CN"; any other folder name is kept.
    if (variant.switches.lm && region == Region::China
        && QFileInfo(path).fileName() == QLatin1String("QDXDC_CN"))
        return QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("WOLT_CN"));
    return path;
}

bool ensureWorkDir(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;   // a file is in the way
    // makePrivatePath also creates missing parent folders, each owner-only.
    return makePrivatePath(path);
}

} // namespace qdx
