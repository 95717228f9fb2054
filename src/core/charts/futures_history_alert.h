#pragma once
// Whether a contract's history grid carries a new short-term signal: a
// non-zero count in the new-positions or closed-positions column of one of
// the two newest rows. The first load of a window, which may show signals
// that are hours old, alerts only for a row still waiting ("等待").
#include "core/config/region.h"
#include "core/files/futures_history.h"

#include <QString>

namespace qdx {

struct HistoryColumns {
    int newPositions = -1;
    int closedPositions = -1;
};

// The columns whose heading names new ("新倉量") and closed ("平倉量")
// positions, either script.
HistoryColumns historyColumns(const FuturesHistory& history, Region region);

// The leading number of a history cell: the text from its fifth byte when it
// has five bytes or more, trimmed; none when it does not begin with one.
std::optional<double> historyCellNumber(QByteArrayView cell);

bool historyRaisesAlert(const FuturesHistory& history, bool firstLoad, Region region);

// The alert's text for the message pop-up.
QString futuresAlertMessage(Region region);

} // namespace qdx
