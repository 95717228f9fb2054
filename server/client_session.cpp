/*
 * Serves one terminal connection. onReadyRead takes the socket's bytes in chunks, unscrambles them
 * with the link key and lets reader_ cut them into requests, which handle() routes by command to
 * login, list, chart, tick, quote and user-data handlers. Nearly everything but login, keep-alive
 * and content clearing waits until loginAnswered_ is set, and everything that sends is gated by
 * mayAnswer(). Four timers push popups, live market tails, trend minutes and alarm texts. Every
 * reply leaves through sendReply, which may dump it, compresses it, may corrupt it once and frames
 * it for writer_. A disconnect finishes the session exactly once and schedules its deletion.
 */
#include "client_session.h"

#include "core/codec/byte_scrambler.h"
#include "core/link/protocol_numbers.h"
#include "core/link/reply_frame.h"
#include "core/link/reply_payload.h"
#include "stock_message_replies.h"
#include "core/conditions/user_block_requests.h"
#include "core/usersetup/alarm_list.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace qdx {

namespace {

// A connection that stops reading while replies pile up is dropped.
constexpr qint64 kMaxPendingOutput = 1 << 20;
// The first pop-up texts follow a login after this delay, so the terminal
// has its configuration and stock table first.
constexpr int kFirstPopupDelayMs = 3000;
// Bytes taken from the socket per read; Qt stops reading from the system
// beyond this, so a flooding peer is held back by TCP.
constexpr qint64 kReadChunk = 64 * 1024;
// Live tails go out this often (real time) while their markets move.
constexpr int kMarketPushMs = 1000;

// Which selected-stock list a request 36 asks for: true real time, false
// after hours, nothing when it names neither. The word comes in the
// terminal's code page, which the server cannot know: both are accepted.
std::optional<bool> selectionIsRealTime(const QByteArray& text)
{
    // Built once, on the first call. Each word is kept in both Big5 and GB2312 encodings because
    // the terminal's code page is unknown here.
    static const QByteArray afterHours[] = {encodeCodePage(QStringLiteral("盤後"), CodePage::Big5),
                                            encodeCodePage(QStringLiteral("盘后"), CodePage::Gb2312)};
    static const QByteArray realTime[] = {encodeCodePage(QStringLiteral("即時"), CodePage::Big5),
                                          encodeCodePage(QStringLiteral("即时"), CodePage::Gb2312)};
    // After-hours words are tested first, so a text holding both kinds of word asks for the
    // after-hours list.
    for (const QByteArray& word : afterHours) {
        if (text.contains(word))
            return false;
    }
    for (const QByteArray& word : realTime) {
        if (text.contains(word))
            return true;
    }
    return std::nullopt;
}

// A body that the terminal's expander must reject, same first byte where
// possible so the frame still looks like the compression in use.
QByteArray corruptedBody(uint8_t type, const QByteArray& body)
{
    // The first byte is kept and every later byte is XORed with a fixed mask. A body of zero or
    // one byte comes through unchanged.
    QByteArray flipped = body;
    for (qsizetype i = 1; i < flipped.size(); ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0xA5);
    // The first byte followed by 0xFF filler, never fewer than three filler bytes: a 10-byte body
    // gives 1 + 9 bytes, a 2-byte or empty body gives its first byte (if any) plus 3.
    const QByteArray filled = body.left(1) + QByteArray(std::max<qsizetype>(body.size() - 1, 3), '\xFF');
    // The candidates are tried in order. The first one the expander refuses is used, so a flipped
    // body that still expands falls through to the filled one.
    for (const QByteArray& candidate : {flipped, filled}) {
        if (!expandReplyPayload(type, candidate))
            return candidate;
    }
    return QByteArray(1, '\0');   // a one-byte LZO block never expands
}

// Compares the four counters field by field. logInputCounters uses it to skip writing a line when
// nothing changed.
bool sameCounters(const RequestReader::Counters& a, const RequestReader::Counters& b)
{
    return a.skippedBytes == b.skippedBytes && a.badChecksums == b.badChecksums
           && a.badPayloads == b.badPayloads && a.longTextFrames == b.longTextFrames;
}

} // namespace

// The feed shifts to a new day always under NewDayForm::Shift, and under Alternate only for even
// session ids: session 4 shifts, session 5 does not. The session id also goes to the writer.
ClientSession::ClientSession(int id, QTcpSocket* socket, SessionEnvironment& environment, QObject* parent)
    : QObject(parent),
      id_(id),
      socket_(socket),
      environment_(environment),
      options_(*environment.options),
      content_(defaultContentContext(options_.codePage(), environment.httpPort, options_.afterHours)),
      writer_(socket,
              WriterOptions{options_.linkKey, options_.garbageBeforeFrames, options_.splitFrames},
              static_cast<quint32>(id)),
      feed_(*environment.market, *environment.universe,
            FeedOptions{options_.dayForm, options_.dayHistory, options_.secondMinutePeriod,
                        options_.newDay == NewDayForm::Shift
                            || (options_.newDay == NewDayForm::Alternate && id % 2 == 0)}),
      ticks_(*environment.market, *environment.universe),
      transactions_(*environment.market, *environment.universe),
      rowQuotes_(*environment.market, *environment.universe, options_.seed),
      trend_(options_.taiwan, options_.seed)
{
    // These ports and pages are filled in after defaultContentContext has built the rest of the
    // context.
    content_.rankingPort = environment.rankingPort;
    content_.chatPort = environment.chatPort;
    content_.webPages = options_.webPages;
    // The socket becomes a child of the session, so it is destroyed with it.
    socket_->setParent(this);
    // Limits Qt's read buffer to one chunk, so a flooding peer is held back by TCP as described
    // above.
    socket_->setReadBufferSize(kReadChunk);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, &ClientSession::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &ClientSession::onDisconnected);
    // Only errors that leave the socket unconnected count as a disconnect. onDisconnected ignores
    // repeat calls, so an error followed by disconnected is handled once.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] {
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    // Single shot: sendPopups restarts it itself when a repeat interval is configured.
    popupTimer_.setSingleShot(true);
    connect(&popupTimer_, &QTimer::timeout, this, &ClientSession::sendPopups);
    marketTimer_.setInterval(kMarketPushMs);
    trendTimer_.setInterval(kMarketPushMs);
    connect(&trendTimer_, &QTimer::timeout, this, &ClientSession::pushTrendMinutes);
    connect(&marketTimer_, &QTimer::timeout, this, &ClientSession::pushMarket);
    alarmTimer_.setInterval(kMarketPushMs);
    connect(&alarmTimer_, &QTimer::timeout, this, &ClientSession::checkAlarms);
    // Quotes go out through sendReply. The gate lets the stream send only while the session is
    // open, may answer, and has less than half the backlog limit (512 KiB) pending.
    quotes_ = new QuoteStream(*environment.market, *environment.universe, options_.seed, options_.quoteUpdatesPerSecond,
                              *environment.clock, [this](uint8_t type, const QByteArray& payload) { sendReply(type, payload); },
                              [this] { return !finished_ && mayAnswer() && writer_.pendingBytes() < kMaxPendingOutput / 2; },
                              this);
    environment_.log->write("CONNECT " + QByteArray::number(id_));
}

// The redirect reply is sent first. quiet_ then makes mayAnswer() false, so later requests and
// timers send nothing, and the socket closes once the writer has flushed.
void ClientSession::redirect(quint16 port)
{
    environment_.log->write("REDIRECT " + QByteArray::number(id_) + ' ' + QByteArray::number(port));
    sendReply(toByte(ReplyType::Redirect), redirectPayload(port));
    quiet_ = true;
    writer_.closeWhenFlushed();
}

// Same silencing and closing as redirect, without a reply.
void ClientSession::closeWhenFlushed()
{
    quiet_ = true;
    writer_.closeWhenFlushed();
}

// Requests are handled chunk by chunk as they are cut. If a handler ends the session, the rest of
// the requests and chunks are dropped.
void ClientSession::onReadyRead()
{
    while (!finished_ && socket_->bytesAvailable() > 0) {
        QByteArray chunk = socket_->read(kReadChunk);
        // An empty read ends the loop rather than spinning on bytesAvailable().
        if (chunk.isEmpty())
            break;
        unscrambleUp(std::as_writable_bytes(std::span(chunk.data(), static_cast<size_t>(chunk.size()))),
                     options_.linkKey);
        std::vector<Request> requests;
        reader_.feed(chunk, requests);
        for (const Request& request : requests) {
            if (finished_)
                break;
            handle(request);
        }
    }
    // A finished session has already logged its counters and is scheduled for deletion.
    if (finished_)
        return;
    logInputCounters();
    // The backlog is checked after this batch was answered. More than 1 MiB still unsent aborts
    // the connection.
    if (writer_.pendingBytes() > kMaxPendingOutput) {
        environment_.log->write("DROP " + QByteArray::number(id_) + " output backlog");
        socket_->abort();
    }
}

// Runs once, whether reached from disconnected or from an error. deleteLater defers destruction
// because this may be running inside a slot of the session's own socket.
void ClientSession::onDisconnected()
{
    if (finished_)
        return;
    finished_ = true;
    logInputCounters();
    environment_.log->write("DISCONNECT " + QByteArray::number(id_));
    Q_EMIT finished(id_);
    deleteLater();
}

// Writes a line only when the counters differ from the last logged snapshot, then remembers them.
void ClientSession::logInputCounters()
{
    const auto& counters = reader_.counters();
    if (sameCounters(counters, loggedCounters_))
        return;
    loggedCounters_ = counters;
    environment_.log->write("INPUT " + QByteArray::number(id_)
                            + " skipped=" + QByteArray::number(counters.skippedBytes)
                            + " badchecksum=" + QByteArray::number(counters.badChecksums)
                            + " badpayload=" + QByteArray::number(counters.badPayloads)
                            + " longtext=" + QByteArray::number(counters.longTextFrames));
}

// False in silent mode, and after quiet_ is set by redirect, closeWhenFlushed or the
// silent-after-login option.
bool ClientSession::mayAnswer() const
{
    return !options_.silent && !quiet_;
}

// Every request is logged first, including those that get no answer.
void ClientSession::handle(const Request& request)
{
    environment_.log->write(requestLogLine(id_, request));
    // Only two binary commands are acted on; any other binary request is just logged.
    if (request.binary) {
        if (request.command == toByte(RequestCommand::VisibleRows))
            handleRowQuoteRequest(request);
        else if (request.command == toByte(RequestCommand::UserSettings))
            storeAlarms(request);
        return;
    }
    switch (request.command) {
    case toByte(RequestCommand::Login):
        handleLogin(request);
        break;
    // The heartbeat is answered even before login.
    case toByte(RequestCommand::KeepAlive):
        if (mayAnswer())
            sendReply(toByte(ReplyType::Heartbeat), heartbeatPayload());
        break;
    // Needs an answered login. The text that quotes_->request returns is logged after the command.
    case toByte(RequestCommand::QuoteBoard):
        if (loginAnswered_ && mayAnswer())
            environment_.log->write("QUOTE " + QByteArray::number(id_) + ' ' + quotes_->request(request.payload));
        break;
    case toByte(RequestCommand::DayChart):
    case toByte(RequestCommand::MinuteChart):
    case toByte(RequestCommand::EarlierDayBars):
    case toByte(RequestCommand::ClearContent):
    case toByte(RequestCommand::FlashChart):
    case toByte(RequestCommand::TradingPeriod):
        handleMarketRequest(request);
        break;
    case toByte(RequestCommand::TickChart):
    case toByte(RequestCommand::SmallTickChart):
        handleTickRequest(request);
        break;
    default:
        // Other page requests are logged only; list requests are answered.
        handleListRequest(request);
        break;
    }
}

void ClientSession::handleListRequest(const Request& request)
{
    // Lists are for logged-in terminals only.
    if (!loginAnswered_ || !mayAnswer())
        return;
    const ServerLists& lists = *environment_.lists;
    const QByteArray& text = request.payload;
    switch (request.command) {
    // The table goes out only when the payload names "AllStock".
    case toByte(RequestCommand::AllStock):
        if (text.contains("AllStock"))
            sendStockTable();
        break;
    case toByte(RequestCommand::RealtimeEnergy):
        sendReply(toByte(ReplyType::EnergyReal), lists.energyRanking(false));
        break;
    // The two forms are told apart by substring; a payload with neither gets no reply.
    case toByte(RequestCommand::BuySellList):
        if (text.contains("Request BS"))
            sendReply(toByte(ReplyType::BuySellStates), lists.buySellStates());
        else if (text.contains("Request Synthesis"))
            sendReply(toByte(ReplyType::PickListsFromBs), lists.pickLists());
        break;
    case toByte(RequestCommand::FuturesIndex):
        // futuresRounds_ grows by one per request, so successive requests pass 0, 1, 2 and so on
        // to futuresTables.
        for (const ListReply& reply : lists.futuresTables(futuresRounds_++))
            sendReply(reply.type, reply.payload);
        break;
    case toByte(RequestCommand::GainMoneyList):
        sendReply(toByte(ReplyType::GainMoney), lists.gainRanking(false));
        break;
    case toByte(RequestCommand::GainPercentList):
        sendReply(toByte(ReplyType::GainPercent), lists.gainRanking(true));
        break;
    // A payload naming neither list gets no reply.
    case toByte(RequestCommand::SelectStock):
        if (const auto realTime = selectionIsRealTime(text))
            sendReply(toByte(ReplyType::SelectedStocks), lists.selectedStocks(*realTime));
        break;
    case toByte(RequestCommand::WatchListGroup):
        storeWatchGroup(request);
        break;
    case toByte(RequestCommand::ConditionSearch):
        searchCondition(request);
        break;
    // A reply goes out only when the card builder returns a payload.
    case toByte(RequestCommand::StockMessages):
        if (const auto card = stockMessagePayload(*environment_.market, *environment_.universe, text,
                                                  environment_.clock->now()))
            sendReply(toByte(ReplyType::StockMessages), *card);
        break;
    default:
        break;
    }
}

// Command 25: a group the user edited, kept for the account's next login.
void ClientSession::storeWatchGroup(const Request& request)
{
    // Reached only through handleListRequest after an accepted login, so account_ already holds
    // the account. The request is refused when it does not parse or there is no watch-list store.
    const std::optional<WatchGroupUpdate> update = parseWatchGroupPayload(request.payload);
    if (!update || !environment_.watchLists) {
        environment_.log->write("WATCHGROUP " + QByteArray::number(id_) + " refused");
        return;
    }
    environment_.watchLists->store(account_, *update);
    environment_.log->write("WATCHGROUP " + QByteArray::number(id_) + ' ' + QByteArray::number(update->index)
                            + ' ' + QByteArray::number(update->codes.size()));
}

// Reply 28 (the account's block) and 252 (the reference conditions); the
// block's alarms are watched from now on.
void ClientSession::sendUserBlock()
{
    // Without a user-block store neither reply is sent and the watched alarms stay as they were.
    if (!environment_.userBlocks)
        return;
    const UserBlock block = environment_.userBlocks->block(account_);
    sendReply(toByte(ReplyType::ConditionSearchSetup), serializeUserBlock(block));
    sendReply(toByte(ReplyType::ConditionSearchItems), ConditionSearch::referencePayload(options_.codePage()));
    // The alarm timer runs only while the block has alarms.
    alarms_.setAlarms(block.alarms);
    if (alarms_.empty())
        alarmTimer_.stop();
    else
        alarmTimer_.start();
}

// Command 254 "slot;condition;": the slot is kept for the account and the
// instruments that meet the condition now go back as reply 27. Other forms
// of the command (a bare number) are not a search.
void ClientSession::searchCondition(const Request& request)
{
    // Either parse failing, or no search engine, ends with a refused log and no reply.
    const std::optional<ConditionSearchAsk> ask = parseConditionSearchAsk(request.payload);
    const std::optional<ParsedCondition> parsed = ask ? parseCondition(ask->condition) : std::nullopt;
    if (!parsed || !environment_.conditionSearch) {
        environment_.log->write("CONDITION " + QByteArray::number(id_) + " refused");
        return;
    }
    // A failed store is only logged; the search still runs and is answered.
    if (environment_.userBlocks && !environment_.userBlocks->storeCondition(account_, ask->slot, ask->condition))
        environment_.log->write("USERDATA cannot write " + environment_.userBlocks->path().toUtf8());
    const std::vector<const Instrument*> found =
        environment_.conditionSearch->matches(*parsed, environment_.clock->now());
    // Each code is followed by ';', e.g. two matches give "600000;600001;". When nothing matches,
    // an empty payload is still sent.
    QByteArray payload;
    for (const Instrument* instrument : found)
        payload += instrument->code + ';';
    environment_.log->write("CONDITION " + QByteArray::number(id_) + ' ' + QByteArray::number(ask->slot) + ' '
                            + ask->condition + " found=" + QByteArray::number(qsizetype(found.size())));
    sendReply(toByte(ReplyType::ConditionSearchResults), payload);
}

// Binary command 1: the account's decision alarms, "code,kinds,upper,lower;".
void ClientSession::storeAlarms(const Request& request)
{
    // Ignored silently before login or without a store.
    if (!loginAnswered_ || !environment_.userBlocks)
        return;
    const std::vector<AlarmRecord> records = parseAlarmUpload(request.payload);
    if (!environment_.userBlocks->storeAlarms(account_, records))
        environment_.log->write("USERDATA cannot write " + environment_.userBlocks->path().toUtf8());
    // Alarms are reloaded from the stored block rather than from the parsed records, so the
    // watched alarms match what the store holds. The log counts the parsed records.
    alarms_.setAlarms(environment_.userBlocks->block(account_).alarms);
    environment_.log->write("ALARMS " + QByteArray::number(id_) + ' ' + QByteArray::number(qsizetype(records.size())));
    if (alarms_.empty())
        alarmTimer_.stop();
    else
        alarmTimer_.start();
}

// Runs on the alarm timer.
void ClientSession::checkAlarms()
{
    if (finished_ || !mayAnswer())
        return;
    const QList<QByteArray> texts =
        alarms_.check(*environment_.market, *environment_.universe, environment_.clock->now());
    if (texts.isEmpty())
        return;
    environment_.log->write("ALARM " + QByteArray::number(id_) + ' ' + QByteArray::number(texts.size()));
    // Texts are joined with ';' and end with one: "a", "b" becomes "a;b;".
    sendReply(toByte(ReplyType::AlarmTexts), texts.join(';') + ';');
}

void ClientSession::logFeed(const FeedAnswer& answer)
{
    // Answers without a log word leave no line.
    if (!answer.logWord.isEmpty())
        environment_.log->write(answer.logWord + ' ' + QByteArray::number(id_) + ' ' + answer.logText);
}

// Chart requests of the workspace windows: answered after a login with the
// series asked for, which then gets live tails while its market trades.
void ClientSession::handleMarketRequest(const Request& request)
{
    // Clearing works before login and while quiet. It reaches the quote stream and all four feeds,
    // and stops the market timer once none of them has a subscription.
    if (request.command == toByte(RequestCommand::ClearContent)) {
        quotes_->clearContent(request.payload);
        logFeed(feed_.clearContent(request.payload));
        ticks_.clearContent(request.payload);
        rowQuotes_.clearContent(request.payload);
        if (!hasMarketSubscriptions())
            marketTimer_.stop();
        return;
    }
    if (!loginAnswered_ || !mayAnswer())
        return;
    const SimSeconds now = environment_.clock->now();
    FeedAnswer answer;
    // EarlierDayBars is the one chart command left for the final else, historyRequest.
    if (request.command == toByte(RequestCommand::DayChart))
        answer = feed_.dayRequest(request.payload, now);
    else if (request.command == toByte(RequestCommand::MinuteChart))
        answer = feed_.minuteRequest(request.payload, now);
    else if (request.command == toByte(RequestCommand::FlashChart))
        answer = transactions_.request(request.payload, now);
    else if (request.command == toByte(RequestCommand::TradingPeriod))
        answer = feed_.profitListRequest(request.payload, now);
    else
        answer = feed_.historyRequest(request.payload, now);
    logFeed(answer);
    for (const FeedReply& reply : answer.replies)
        sendReply(reply.type, reply.payload);
    // Starts the shared market timer only when it is not already running. Tick and row-quote
    // requests start it in their own handlers.
    if ((feed_.hasSubscriptions() || transactions_.hasSubscriptions()) && !marketTimer_.isActive())
        marketTimer_.start();
}

void ClientSession::pushMarket()
{
    // The timer stops itself once the session can no longer answer; the chart handlers restart it.
    if (finished_ || !mayAnswer()) {
        marketTimer_.stop();
        return;
    }
    // A terminal that stops reading misses tails rather than piling them up.
    if (writer_.pendingBytes() > kMaxPendingOutput / 2)
        return;
    // Feeds are polled in a fixed order, each with its own read of the clock.
    for (const FeedReply& reply : feed_.poll(environment_.clock->now()))
        sendReply(reply.type, reply.payload);
    for (const FeedReply& reply : ticks_.poll(environment_.clock->now()))
        sendReply(reply.type, reply.payload);
    for (const FeedReply& reply : transactions_.poll(environment_.clock->now()))
        sendReply(reply.type, reply.payload);
    for (const FeedReply& reply : rowQuotes_.poll(environment_.clock->now()))
        sendReply(reply.type, reply.payload);
}

bool ClientSession::hasMarketSubscriptions() const
{
    return feed_.hasSubscriptions() || ticks_.hasSubscriptions() || transactions_.hasSubscriptions()
           || rowQuotes_.hasSubscriptions();
}

// The visible rows of a window's stock name list: their quotes at once, then
// fresh ones while they change.
void ClientSession::handleRowQuoteRequest(const Request& request)
{
    if (!loginAnswered_ || !mayAnswer())
        return;
    // The current quotes of the rows are sent at once; later changes come through pushMarket.
    const FeedAnswer answer = rowQuotes_.request(request.payload, environment_.clock->now());
    logFeed(answer);
    for (const FeedReply& reply : answer.replies)
        sendReply(reply.type, reply.payload);
    if (rowQuotes_.hasSubscriptions() && !marketTimer_.isActive())
        marketTimer_.start();
}

void ClientSession::handleTickRequest(const Request& request)
{
    if (!loginAnswered_ || !mayAnswer())
        return;
    const SimSeconds now = environment_.clock->now();
    // Chooses between the small tick chart and the full one. Both feed the same ticks_
    // subscriptions.
    const bool small = request.command == toByte(RequestCommand::SmallTickChart);
    const FeedAnswer answer = small ? ticks_.smallTickRequest(request.payload, now)
                                    : ticks_.tickRequest(request.payload, now);
    logFeed(answer);
    for (const FeedReply& reply : answer.replies)
        sendReply(reply.type, reply.payload);
    if (ticks_.hasSubscriptions() && !marketTimer_.isActive())
        marketTimer_.start();
}

// Every request for the table gets the whole table and the states that
// belong to it (a new table clears the terminal's states); the lists that
// name its stocks and the trend strip's day follow the first one only.
void ClientSession::sendStockTable()
{
    // The log names the first part's type, or 0 for an empty table.
    const std::vector<StockTableReply>& table = *environment_.stockTable;
    const auto records = static_cast<qsizetype>(environment_.universe->instruments().size());
    environment_.log->write("STOCKTABLE " + QByteArray::number(id_)
                            + " type=" + QByteArray::number(table.empty() ? 0 : table.front().type)
                            + " parts=" + QByteArray::number(static_cast<qsizetype>(table.size()))
                            + " records=" + QByteArray::number(records));
    for (const StockTableReply& part : table)
        sendReply(part.type, part.payload);
    // The states follow every table, since a new table clears the terminal's states.
    sendReply(toByte(ReplyType::StockStates), environment_.lists->stockStates());
    // The lists and the trend day are sent once per session, after the first table only.
    if (listsPushed_)
        return;
    listsPushed_ = true;
    for (const ListReply& reply : environment_.lists->afterStockTable())
        sendReply(reply.type, reply.payload);
    sendTrendDay();
}

void ClientSession::handleLogin(const Request& request)
{
    // The refuse-login option overrides the account check. The outcome is logged even when nothing
    // will be answered.
    LoginCheck check = environment_.accounts->check(request.payload);
    if (options_.refuseLogin)
        check.accepted = false;
    environment_.log->write("LOGIN " + QByteArray::number(id_)
                            + (check.accepted ? " accepted " : " refused ") + escapeLogText(check.account));
    // When silent, no answer is sent and loginAnswered_ stays false, so later requests stay
    // unanswered too.
    if (!mayAnswer())
        return;
    if (!check.accepted) {
        sendReply(toByte(ReplyType::LoginAnswer), loginRefusedPayload(content_));
        return;
    }
    // account_ is set only on acceptance.
    account_ = check.account;
    const QByteArray section = environment_.lists->watchListSection();
    // With a watch-list store, the default section is replaced by the account's own.
    sendReply(toByte(ReplyType::LoginAnswer),
              loginAcceptedPayload(content_, environment_.watchLists
                                                 ? environment_.watchLists->sectionFor(account_, section)
                                                 : section));
    // Set after the login answer, so the one-shot corruption in sendReply never hits the login
    // answer, but can hit the configuration and user-block replies that follow.
    loginAnswered_ = true;
    sendConfiguration();
    sendUserBlock();
    // Silent-after-login still lets the configuration and user block go out first.
    if (options_.silentAfterLogin)
        quiet_ = true;
    // A second login does not restart a popup timer that is already running.
    if (options_.popups && !quiet_ && !popupTimer_.isActive())
        popupTimer_.start(kFirstPopupDelayMs);
    Q_EMIT loginCompleted(id_);
}

void ClientSession::sendConfiguration()
{
    // Four configuration replies, all of the same type, in this fixed order.
    sendReply(toByte(ReplyType::ServerConfig), loginNoticePayload(content_));
    sendReply(toByte(ReplyType::ServerConfig), helpItemsPayload(content_));
    sendReply(toByte(ReplyType::ServerConfig), keyTablePayload(content_));
    sendReply(toByte(ReplyType::ServerConfig), classListsPayload(content_));
}

// A signal about a stock the terminal knows (the first Shanghai A share or
// the first listed stock), a plain line and two alarms.
void ClientSession::sendPopups()
{
    if (finished_ || !mayAnswer())
        return;
    const InstrumentUniverse& universe = *environment_.universe;
    // Taiwan picks the first listed stock, otherwise the first Shanghai A share. Failing that, the
    // first instrument is used; with an empty universe only the plain line goes out.
    std::vector<const Instrument*> stocks = universe.taiwan() ? universe.select(kKindListed)
                                                              : universe.select(kKindShanghai, kBoardA);
    const Instrument* stock = !stocks.empty() ? stocks.front()
                              : universe.instruments().empty() ? nullptr
                                                               : &universe.instruments().front();
    if (stock != nullptr) {
        environment_.log->write("POPUP " + QByteArray::number(id_) + " 240");
        sendReply(toByte(ReplyType::PopupStockMessage), popupStockMessagePayload(content_, *stock));
    }
    environment_.log->write("POPUP " + QByteArray::number(id_) + " 241");
    sendReply(toByte(ReplyType::PopupLine), popupLinePayload(content_));
    if (stock != nullptr) {
        environment_.log->write("POPUP " + QByteArray::number(id_) + " 29");
        sendReply(toByte(ReplyType::AlarmTexts), popupAlarmsPayload(content_, *stock));
    }
    // With no positive interval the popups are sent once only.
    if (options_.popupIntervalSeconds > 0)
        popupTimer_.start(options_.popupIntervalSeconds * 1000);
}

// The last full day of trend samples, then each new trading minute as it begins.
void ClientSession::sendTrendDay()
{
    const SimSeconds now = environment_.clock->now();
    const std::vector<TrendPoint> day = trend_.lastDay(now);
    environment_.log->write("TREND " + QByteArray::number(id_) + " day=" + QByteArray::number(qsizetype(day.size())));
    // An empty day sends nothing and leaves the trend timer stopped.
    if (day.empty())
        return;
    sendReply(toByte(ReplyType::MarketTrend), trendReplyPayload(day, options_.trendForm));
    // Marks the last sample sent; pushTrendMinutes continues from here.
    trendSentUpTo_ = day.back().time;
    trendTimer_.start();
}

void ClientSession::pushTrendMinutes()
{
    // The trend timer stops itself once the session is quiet or finished.
    if (finished_ || quiet_ || !mayAnswer()) {
        trendTimer_.stop();
        return;
    }
    // A fast simulated clock may pass several minutes per push; each goes
    // out as its own sample, and after a long gap the day is sent again.
    constexpr int kMaxCatchUp = 30;
    const SimSeconds now = environment_.clock->now();
    // Asks for at most 31 minutes. Getting all 31 means more than 30 were missed: after 45
    // simulated minutes the day is resent, which also restarts the timer.
    const std::vector<TrendPoint> minutes = trend_.minutesSince(trendSentUpTo_, now, kMaxCatchUp + 1);
    if (int(minutes.size()) > kMaxCatchUp) {
        sendTrendDay();
        return;
    }
    for (const TrendPoint& point : minutes) {
        sendReply(toByte(ReplyType::MarketTrend), trendReplyPayload({point}, options_.trendForm));
        // Advanced per sample, so a later push starts after the last one sent.
        trendSentUpTo_ = point.time;
    }
}

void ClientSession::sendReply(uint8_t type, const QByteArray& payload)
{
    // The dump holds the payload before compression. dumped_ is raised before use, so the first
    // file of session 3 for type 28 is "3-0001-28.bin". Failing to open the file is ignored.
    if (!options_.dumpDir.isEmpty()) {
        // Named by session, sequence and type so tests can match cache files.
        QFile dump(QDir(options_.dumpDir).filePath(QStringLiteral("%1-%2-%3.bin")
                                                       .arg(id_).arg(++dumped_, 4, 10, QLatin1Char('0'))
                                                       .arg(type)));
        if (dump.open(QIODevice::WriteOnly))
            dump.write(payload);
    }
    // A reply that cannot be compressed into a frame, or compresses to nothing, is logged and
    // dropped.
    auto body = compressReplyPayload(type, payload, options_.compression);
    if (!body || body->isEmpty()) {
        environment_.log->write("ERROR " + QByteArray::number(id_) + " reply " + QByteArray::number(type)
                                + " does not fit a frame");
        return;
    }
    // The pending flag lives in the environment and is cleared on first use, so one compressed
    // reply after login is corrupted per request for it.
    if (loginAnswered_ && environment_.corruptPending && replyTypeIsCompressed(type)) {
        environment_.corruptPending = false;
        *body = corruptedBody(type, *body);
        environment_.log->write("CORRUPT " + QByteArray::number(id_) + ' ' + QByteArray::number(type));
    }
    // The frame is handed to the writer, whose pendingBytes() the backlog checks above read.
    writer_.sendFrame(encodeReplyFrame(type, *body));
}

} // namespace qdx
