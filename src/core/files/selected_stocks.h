#pragma once
// The selected stocks (reply type 15): a header up to the first ';' that
// contains "REAL" for the real-time list (file SelectStockReal) and not for
// the end-of-day list (file SelectStockEnd), then records "code,state;".
#include "core/config/data_file_names.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace qdx {

struct SelectedStock {
    QByteArray code;   // raw code, resolved by the caller
    int state = 0;     // shown with strengthStateText (list_texts.h)
};

struct SelectedStocks {
    bool realTime = false;
    QList<SelectedStock> stocks;
};

// The real-time list says "REAL" in its header (the text before the first ';').
bool isRealTimeSelection(QByteArrayView payload);

// Records with a missing field, an invalid code or a state that is not an
// integer are skipped.
SelectedStocks parseSelectedStocks(QByteArrayView payload);

// The cache file a payload belongs to: the header decides, not the request.
DataFile selectedStocksFile(bool realTime);

} // namespace qdx
