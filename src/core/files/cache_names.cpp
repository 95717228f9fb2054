/*
 * Builds the variable cache file names and joins a name to the work directory. Each name built
 * from server data or a number is checked first, so a refused input gives nothing or an empty path
 * rather than a file outside the work directory.
 */
#include "core/files/cache_names.h"

#include "core/config/app_config.h"
#include "core/files/user_pick_lists.h"

#include <QDir>
#include <QFileInfo>

namespace qdx {

namespace {

QString regional(const QString& taiwanName, Region region)
{
    // Example: "SerchStock.dat" stays as is for Taiwan and becomes "C_SerchStock.dat" for any
    // other region.
    return region == Region::Taiwan ? taiwanName : QStringLiteral("C_") + taiwanName;
}

std::optional<QString> contractSuffix(QByteArrayView contract)
{
    if (contract.isEmpty() || contract.size() > kCacheContractMaxChars)
        return std::nullopt;
    for (const char c : contract) {
        // Only ASCII letters and digits pass, so '.', '/', '\\' or a byte above 0x7F rejects the
        // whole code.
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum)
            return std::nullopt;
    }
    // Upper-casing makes "a001" and "A001" name one file.
    return QString::fromLatin1(contract).toUpper();
}

} // namespace

std::optional<QString> futuresEachFileName(QByteArrayView contract, Region region)
{
    const auto suffix = contractSuffix(contract);
    if (!suffix)
        return std::nullopt;
    return dataFileStem(DataFileStem::FuturesEach, region) + *suffix;
}

std::optional<QString> futuresHistoryFileName(QByteArrayView contract, Region region)
{
    const auto suffix = contractSuffix(contract);
    if (!suffix)
        return std::nullopt;
    return dataFileStem(DataFileStem::FuturesEachHis, region) + *suffix;
}

std::optional<QString> userPickListFileName(int number, Region region)
{
    if (number < 0 || number >= kUserPickListCount)
        return std::nullopt;
    return regional(QStringLiteral("PickStockFromUser%1.dat").arg(number), region);
}

std::optional<QString> loginMsgUrlFileName(int subType, Region region)
{
    // Sub-type 2 gives nothing; sub-type 3 gives the stem followed by "3.dat".
    if (subType != 0 && subType != 1 && subType != 3 && subType != 4)
        return std::nullopt;
    return dataFileStem(DataFileStem::LoginMsgUrl, region) + QStringLiteral("%1.dat").arg(subType);
}

QString rollingMessageFileName(RollingSlot slot, Region region)
{
    return regional(slot == RollingSlot::Weight ? QStringLiteral("RollWeightMessage.dat")
                                                : QStringLiteral("RollMessage.dat"),
                    region);
}

QString conditionSearchFileName(Region region)
{
    return regional(QStringLiteral("SerchStock.dat"), region);
}

QString cachePath(const QString& workDir, const QString& name)
{
    // A relative work directory is refused, since the joined path would then depend on the
    // process's current directory.
    if (workDir.isEmpty() || !QDir::isAbsolutePath(workDir) || workDir.contains(QChar(u'\0')))
        return {};
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QChar(u'\0')))
        return {};
    // cleanPath keeps a trailing slash only on a root such as "/". So "/data/work/" becomes
    // "/data/work" and gets exactly one '/' before the name.
    const QString dir = QDir::cleanPath(workDir);
    const QString path = dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
    // Second line of defence: the joined path must name an entry of dir itself.
    if (QDir::cleanPath(path) != path || QFileInfo(path).path() != dir)
        return {};
    return path;
}

} // namespace qdx
