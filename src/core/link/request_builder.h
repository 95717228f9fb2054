#pragma once
// The text requests of the terminal, as whole frames before scrambling. Field
// separators are ';' and ','; text that comes from the user (the account) is
// restricted at input so it cannot carry them.
#include "core/config/app_config.h"
#include "core/link/protocol_numbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace qdx {

// "<version>;" and, in the futures-spot edition, "FuturesEdition;".
QByteArray keepAliveRequest(const QString& version, bool futuresSpot);

// The account and password as the server expects them: brand code and name
// run together in the futures-spot edition ("RBSdemo,pw"), with an 'h' between
// them in other editions with a brand code, and the bare name without one.
// A password outside ASCII goes out as UTF-8.
QByteArray loginRequest(const QString& brandCode, bool futuresSpot, const QString& account,
                        const QString& password);

QByteArray allStockRequest();
QByteArray buySellListRequest();
QByteArray synthesisListRequest();
QByteArray futuresIndexRequest();
QByteArray gainMoneyListRequest();
QByteArray gainPercentListRequest();
QByteArray realtimeEnergyRequest();

enum class SelectStockKind { AfterHours, Realtime };
// The two Chinese words travel in the region's code page.
QByteArray selectStockRequest(SelectStockKind kind, Region region);

// The server stops sending for a workspace window's tag.
QByteArray clearContentRequest(int tag);

// Day bars of an instrument, with its market kind when known.
QByteArray dayChartRequest(std::optional<int> kind, QByteArrayView code, int tag);
QByteArray minuteChartRequest(QByteArrayView code, int tag, int minutes);

// The requests that follow an accepted login, in the order they are sent:
// stock table, buy/sell and synthesis lists, futures index, gain lists,
// real-time energy, then the after-hours and real-time selections.
QList<QByteArray> loginListRequests(Region region);

} // namespace qdx
