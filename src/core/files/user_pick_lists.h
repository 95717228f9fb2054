#pragma once
// A user pick list (reply type 26, file PickStockFromUser<number>.dat): a
// header record "number,title,column title,...;", then rows
// "code,value,value,...;" with one value per column title.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace qdx {

inline constexpr int kUserPickListCount = 20;   // numbers 0-19
// The list window has two fixed columns plus one per title; more titles than
// this are not read.
inline constexpr qsizetype kUserPickMaxColumnTitles = 32;

struct UserPickRow {
    QByteArray code;            // raw code, resolved by the caller
    QList<QByteArray> values;   // exactly one per column title, cut to 99 bytes
};

struct UserPickList {
    int number = 0;   // 0-19
    QByteArray title;
    QList<QByteArray> columnTitles;
    QList<UserPickRow> rows;
};

// Nothing when the header is missing, has no title, or its number is not
// 0-19. Rows with an invalid code or fewer values than titles are skipped;
// extra values are ignored.
std::optional<UserPickList> parseUserPickList(QByteArrayView payload);

} // namespace qdx
