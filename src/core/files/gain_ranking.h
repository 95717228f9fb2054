#pragma once
// The gain rankings by amount and by ratio (reply types 10 and 11, files
// GainMoney and GainPercent): records "code,name,amount,ratio;", kept as text.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qdx {

struct GainRecord {
    QByteArray code;   // as sent, cut to 99 bytes like every field
    QByteArray name;
    QByteArray amount;
    QByteArray ratio;
};

// Records in arrival order; those with fewer than four fields are skipped.
QList<GainRecord> parseGainRanking(QByteArrayView payload);

} // namespace qdx
