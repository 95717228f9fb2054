#pragma once
// The listening side: accepts terminal connections on 127.0.0.1, starts a
// session for each, and applies the server-wide scenarios (redirect of the
// first connection, exit after a login). It builds the instrument universe,
// its lists and the stock table replies once; sessions share them.
#include "account_book.h"
#include "chat_server.h"
#include "client_session.h"
#include "condition_search.h"
#include "instrument_universe.h"
#include "market_simulator.h"
#include "ranking_service.h"
#include "request_log.h"
#include "server_lists.h"
#include "server_options.h"
#include "simulated_clock.h"
#include "user_block_store.h"
#include "watch_list_store.h"
#include "web_pages.h"

#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <set>

namespace qdx {

class DemoServer : public QObject {
    Q_OBJECT
public:
    DemoServer(const ServerOptions& options, RequestLog& log, QObject* parent = nullptr);

    // False with a reason when the port cannot be bound.
    bool listen(QString& error);
    quint16 port() const { return server_.serverPort(); }
    quint16 httpPort() const { return web_.port(); }
    quint16 rankingPort() const { return ranking_.port(); }
    quint16 chatPort() const { return chat_.port(); }

private:
    void onNewConnection();
    void onLoginCompleted(ClientSession* session);
    void onSessionFinished(int id);
    void exitNow();

    ServerOptions options_;
    RequestLog& log_;
    AccountBook accounts_;
    SimulatedClock clock_;
    InstrumentUniverse universe_;
    MarketSimulator market_;
    ServerLists lists_;
    WatchListStore watchLists_;
    UserBlockStore userBlocks_;
    ConditionSearch conditionSearch_;
    std::vector<StockTableReply> stockTable_;
    SessionEnvironment environment_;
    QTcpServer server_;
    WebPages web_;
    RankingService ranking_;
    ChatServer chat_;
    int nextSessionId_ = 1;
    int openSessions_ = 0;
    std::set<int> exitWhenClosed_;
    QTimer exitDeadline_;
};

} // namespace qdx
