#pragma once
// The watch-list section of the login answer (everything after the status
// message's ';'): a version text and ';', then up to ten group records
// "index,name,code,code,...;". It is also what the watch-list cache file holds.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <array>

namespace qdx {

inline constexpr int kWatchGroupCount = 10;
inline constexpr int kWatchSlotCount = 20;
inline constexpr qsizetype kWatchGroupNameMaxBytes = 255;
// A server version text of 10 characters or more is never announced.
inline constexpr qsizetype kVersionNoticeMaxBytes = 9;

struct WatchGroupRecord {
    QByteArray name;           // at most 255 bytes, cut on a character boundary
    QList<QByteArray> codes;   // slot order, at most 20; an empty code is an empty slot
};

struct WatchListSection {
    QByteArray version;   // the server's version text as sent
    // All groups start cleared; a record fills the group its index names.
    std::array<WatchGroupRecord, kWatchGroupCount> groups;
};

// Reads at most ten group records; a record whose index is not 0-9 is
// skipped but still counts toward the ten. A later record for the same index
// replaces the earlier one.
WatchListSection parseWatchListSection(QByteArrayView section);

// The section text of lists, which parseWatchListSection reads back the
// same: a record for every group with a name or a code, trailing empty slots
// left out. A name holding a separator cannot be written and is left empty.
QByteArray writeWatchListSection(const WatchListSection& lists);

// True when the server's version text is shorter than 10 characters and is
// numerically greater than the running version ("10.0" > "3.0292",
// "3.03" > "3.0292"). Texts that are not decimal numbers are never newer.
bool isNewerVersion(QByteArrayView serverVersion, QStringView runningVersion);

} // namespace qdx
