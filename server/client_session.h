#pragma once
// One terminal connection: unscrambles and reads its requests, logs them,
// answers the login, the keep-alive, the stock table and list requests
// (after an accepted login only), sends pop-up texts when asked to, and
// plays the scripted faults of the server options.
#include "account_book.h"
#include "alarm_watch.h"
#include "condition_search.h"
#include "core/link/request_reader.h"
#include "market_feed.h"
#include "market_simulator.h"
#include "market_trend_feed.h"
#include "quote_stream.h"
#include "reply_writer.h"
#include "request_log.h"
#include "row_quote_feed.h"
#include "server_content.h"
#include "server_lists.h"
#include "server_options.h"
#include "simulated_clock.h"
#include "stock_table_replies.h"
#include "tick_feed.h"
#include "transaction_feed.h"
#include "user_block_store.h"
#include "watch_list_store.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace qdx {

// Shared by all sessions of one server.
struct SessionEnvironment {
    const ServerOptions* options = nullptr;
    const AccountBook* accounts = nullptr;
    RequestLog* log = nullptr;
    const InstrumentUniverse* universe = nullptr;
    const ServerLists* lists = nullptr;
    WatchListStore* watchLists = nullptr;   // groups the accounts changed
    UserBlockStore* userBlocks = nullptr;    // condition slots and alarms per account
    ConditionSearch* conditionSearch = nullptr;
    const std::vector<StockTableReply>* stockTable = nullptr;   // in the form the options ask for
    MarketSimulator* market = nullptr;
    const SimulatedClock* clock = nullptr;
    quint16 httpPort = 0;          // where the web pages of the key table are served
    quint16 rankingPort = 0;       // the ranking service the key table names
    quint16 chatPort = 0;          // the chat server the key table names
    bool corruptPending = false;   // the next compressed reply after a login is corrupted
};

class ClientSession : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the socket.
    ClientSession(int id, QTcpSocket* socket, SessionEnvironment& environment, QObject* parent = nullptr);

    int id() const { return id_; }

    // Sends reply 255 with the new address and closes the connection.
    void redirect(quint16 port);
    void closeWhenFlushed();

Q_SIGNALS:
    // The login answer and configuration have been queued.
    void loginCompleted(int id);
    void finished(int id);

private:
    void onReadyRead();
    void onDisconnected();
    void handle(const Request& request);
    void handleLogin(const Request& request);
    void sendConfiguration();
    void handleListRequest(const Request& request);
    void storeWatchGroup(const Request& request);
    void sendUserBlock();
    void searchCondition(const Request& request);
    void storeAlarms(const Request& request);
    void checkAlarms();
    void sendStockTable();
    void sendPopups();
    void sendTrendDay();
    void pushTrendMinutes();
    void handleMarketRequest(const Request& request);
    void pushMarket();
    void handleTickRequest(const Request& request);
    void handleRowQuoteRequest(const Request& request);
    bool hasMarketSubscriptions() const;
    void logFeed(const FeedAnswer& answer);
    void sendReply(uint8_t type, const QByteArray& payload);
    void logInputCounters();
    bool mayAnswer() const;

    int id_;
    QTcpSocket* socket_;
    SessionEnvironment& environment_;
    const ServerOptions& options_;
    int dumped_ = 0;
    ContentContext content_;
    RequestReader reader_;
    ReplyWriter writer_;
    RequestReader::Counters loggedCounters_;
    QTimer popupTimer_;
    MarketFeed feed_;
    TickFeed ticks_;               // tick charts, large and small
    QTimer marketTimer_;           // live tails while a window looks at a series
    QuoteStream* quotes_;          // snapshots and updates of the quote boards
    TransactionFeed transactions_; // the flash charts' transactions and their live appends
    RowQuoteFeed rowQuotes_;       // per-row quotes of the windows' stock name lists
    MarketTrendFeed trend_;        // the main window's trend strip
    QTimer trendTimer_;            // looks for a new trading minute
    AlarmWatch alarms_;            // the account's decision alarms
    QTimer alarmTimer_;            // checks them while there are any
    SimSeconds trendSentUpTo_ = 0; // the start of the last minute sent
    bool loginAnswered_ = false;   // an accepted login was answered
    QByteArray account_;           // of the accepted login
    int futuresRounds_ = 0;        // futures table requests answered
    bool listsPushed_ = false;     // the lists that follow the first stock table went out
    bool quiet_ = false;           // nothing more is sent on this connection
    bool finished_ = false;
};

} // namespace qdx
