#pragma once
// Exchanges (reply type 200, sub-type 6): ';'-separated records "code,name".
// The futures menu matches a contract to the exchange whose code shares the
// contract raw code's first two characters, and files the contract's
// product prefixes under it while it builds the menu.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

inline constexpr qsizetype kMaxExchangeRecordBytes = 255;   // 256 or more: skipped
inline constexpr qsizetype kMaxExchanges = 256;
inline constexpr qsizetype kExchangeProductSlots = 256;
inline constexpr qsizetype kMaxProductPrefixBytes = 15;    // 16-byte slots

struct EXCHANGE_INFO {
    QByteArray code;
    QByteArray name;                    // up to 255 bytes, shown as a menu item
    QList<QByteArray> productPrefixes;  // filled by the futures menu, at most 256
};

// The exchanges in order: records of 256 bytes or more, without a ',' or with
// an empty code are skipped, records past the 256th ignored. None when no
// record arrived, so the previous list stays.
std::optional<QList<EXCHANGE_INFO>> parseExchangeList(QByteArrayView text);

} // namespace qdx
