#pragma once
// The server's reference conditions (reply 252): ';'-separated items, each a
// condition text, one space and a description in the region's code page.
// Each text is checked against the condition grammar here; only a valid one
// may be copied into a slot (and so ever be sent back).
#include "core/config/region.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace qdx {

// A list longer than this is cut; the dialog shows them in one grid.
inline constexpr qsizetype kMaxReferenceConditions = 200;
inline constexpr qsizetype kMaxReferenceDescriptionBytes = 255;

struct SERCH_CONDITION_CONTENT {
    QByteArray condition;   // as sent (shown through renderCondition)
    QString description;
    bool valid = false;     // the condition parses as a complete condition
};

QList<SERCH_CONDITION_CONTENT> parseReferenceConditions(QByteArrayView payload, Region region);

} // namespace qdx
