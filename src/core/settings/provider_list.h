#pragma once
// The customer groups offered by the login dialog: values P0, P1, ... of the
// provider key (appKey\Provider in Taiwan, appKey\ChinaProvider in China),
// replaced as a whole when the server sends a new list.
#include <QString>
#include <QStringList>

namespace qdx {

// A reply shorter than this (in the server's code page) leaves the list alone.
inline constexpr qsizetype kMinProviderReplyBytes = 6;
// The most groups kept from one reply.
inline constexpr int kMaxProviders = 256;

// P0, P1, ... up to the first missing name.
QStringList readProviderList(const QString& key);

// Replaces the list by the ';'-separated fields of the server's reply, numbered
// from 0. Empty fields (a trailing ';', ";;") are skipped so the list has no
// blank entries and no gaps. False when the reply is too short or the store
// cannot be written.
bool writeProviderList(const QString& key, const QString& replyText);

} // namespace qdx
