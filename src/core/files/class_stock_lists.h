#pragma once
// Stock groups by class (reply type 30, not cached): records
// "kind,marker,sign,code,code,...;". Kind 1-4, marker "'", "&" or "g" and the
// sign select one of 20 lists:
//   index = (kind - 1) * 5 + { "'" with '+': 0, "'" otherwise: 1,
//                              "&" with '+': 2, "&" otherwise: 3, "g": 4 }
// ("g" lists have no signed twin).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

inline constexpr int kClassStockListCount = 20;
inline constexpr qsizetype kClassStockListMaxCodes = 100;

struct ClassStockList {
    int index = 0;             // 0-19
    QList<QByteArray> codes;   // raw codes, at most 100, resolved by the caller
};

// One entry per record, in arrival order. Records whose kind, marker or sign
// field is missing or does not select a list are skipped; invalid codes are
// skipped; codes after the hundredth are not read.
QList<ClassStockList> parseClassStockLists(QByteArrayView payload);

// The list a kind, marker and sign select, or nothing.
std::optional<int> classStockListIndex(int kind, QByteArrayView marker, bool plus);

} // namespace qdx
