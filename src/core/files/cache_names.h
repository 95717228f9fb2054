#pragma once
// Names of the cache files that are not fixed (see config/data_file_names.h
// for the fixed ones), and the one way to turn a name into a path. Names
// built from server data are checked so that a file always stays inside the
// work directory.
#include "core/config/region.h"
#include "core/files/rolling_messages.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qdx {


// Contract codes that may name a file: 1 to 8 ASCII letters or digits.
// They are upper-cased, so a code written as "a001" and read as "A001"
// names the same file.
inline constexpr qsizetype kCacheContractMaxChars = 8;

std::optional<QString> futuresEachFileName(QByteArrayView contract, Region region);
std::optional<QString> futuresHistoryFileName(QByteArrayView contract, Region region);

// "PickStockFromUser%d.dat" for list numbers 0-19 only.
std::optional<QString> userPickListFileName(int number, Region region);

// "LoginMsgURL%d.dat" for the server configuration sub-types that exist
// (0 login notice, 1 help menu, 3 key table, 4 industry classes).
std::optional<QString> loginMsgUrlFileName(int subType, Region region);

// "RollWeightMessage.dat" and "RollMessage.dat".
QString rollingMessageFileName(RollingSlot slot, Region region);
// "SerchStock.dat".
QString conditionSearchFileName(Region region);

// workDir + '/' + name when name is a plain file name (not empty, no '/',
// '\\' or NUL, not "." or "..") and workDir is an absolute path; an empty
// string otherwise, which no caller may open.
QString cachePath(const QString& workDir, const QString& name);

} // namespace qdx
