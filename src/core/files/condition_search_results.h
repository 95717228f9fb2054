#pragma once
// The condition search results (reply type 27, file SerchStock): records are
// bare codes. The list shows each found stock with its state number's text
// (conditionStateText in list_texts.h).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qdx {

// Raw codes in arrival order; fields after a code and invalid codes are skipped.
QList<QByteArray> parseConditionSearchResults(QByteArrayView payload);

} // namespace qdx
