#pragma once
// The pick lists from buy/sell states (reply type 22, file PickStockFromBS):
// up to eleven sections separated by ':' (one leading ':' is allowed), each
// a run of ';'-terminated records.
//
//   section 1      "code,a,b"  a decision ratio, b navigation ratio; marker
//                              4 (a>0,b>0), 3 (a>0,b<=0), 1 (a<=0,b>0), 2 (a<=0,b<=0)
//   sections 2, 3  "code"      markers 1, 3 (possible top, bottom)
//   sections 4, 5  "code"      markers 2, 4 (possible over-bought, over-sold)
//   sections 6-9   "code,x,y"  energy ratios, no marker (3 days: 6, 7; 6 days: 8, 9)
//   sections 10,11 "code"      markers 5, 6 (possible continued long, short)
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <array>

namespace qdx {

inline constexpr int kPickSectionCount = 11;

struct PickRecord {
    QByteArray code;     // raw code, resolved by the caller
    QByteArray first;    // a or x as sent (sections 1 and 6-9), cut to 99 bytes
    QByteArray second;   // b or y
    int marker = 0;      // 0 in sections 6-9
};

struct PickListsFromBs {
    // sections[0] is section 1.
    std::array<QList<PickRecord>, kPickSectionCount> sections;
};

// Records with an invalid code, or in sections 1 and 6-9 without both values,
// are skipped; in section 1 both values must also be decimal numbers.
PickListsFromBs parsePickListsFromBs(QByteArrayView payload);

// The marker of a section-1 record from its two ratios.
int decisionMarker(double decisionRatio, double navigationRatio);

} // namespace qdx
