#pragma once
// The demo strategy ranking service: its own loopback port (the key table
// names it as Background_Job_Host "127.0.0.1:port"), one request per
// connection, answered with one frame per trading day and a closing "D0".
// Messages up are "5 1 length text" scrambled with the service's key;
// "Live" is a keep-alive. Frames down are the terminal's ranking frames
// (zlib body, CRC-16, the data server's downward scrambling).
//
// A fault mode, chosen on the command line, makes every answer misbehave the
// way a broken or slow service would, so the terminal's handling can be seen
// and tested.
#include "instrument_universe.h"
#include "market_simulator.h"
#include "ranking_fault.h"
#include "request_log.h"
#include "simulated_clock.h"

#include <QObject>
#include <QTcpServer>

namespace qdx {

class RankingService : public QObject {
    Q_OBJECT
public:
    RankingService(MarketSimulator& market, const InstrumentUniverse& universe, const SimulatedClock& clock,
                   RequestLog& log, RankingFault fault, QObject* parent = nullptr);

    // Listens on 127.0.0.1:port (0 picks one). With the refuse fault the port
    // is taken and given up again, so connecting to it is refused.
    bool listen(quint16 port, QString& error);
    quint16 port() const { return port_; }

private:
    void onNewConnection();
    void answer(QTcpSocket* socket, const QByteArray& text);

    MarketSimulator& market_;
    const InstrumentUniverse& universe_;
    const SimulatedClock& clock_;
    RequestLog& log_;
    RankingFault fault_;
    QTcpServer server_;
    quint16 port_ = 0;
};

} // namespace qdx
