/*
 * Runs the demo server: it owns the state every session shares, listens on the terminal port and
 * on the web, ranking and chat services, and creates one ClientSession per connection. The
 * constructor wires each shared object into the SessionEnvironment that every session holds by
 * reference, and listen records the service ports there afterwards. Session signals drive the
 * exit-after-login option: a logged-in session is closed once flushed, and the application exits
 * when that session finishes or when a deadline passes.
 */
#include "demo_server.h"

#include "core/config/app_config.h"
#include "core/config/brand_variant.h"

#include <QCoreApplication>
#include <QDate>

namespace qdx {

namespace {

// More simultaneous terminals than any demo or test needs.
constexpr int kMaxSessions = 64;
// How long an exit after login waits for the configuration to drain.
constexpr int kExitDeadlineMs = 5000;

// The day the dated lists speak of: today (the simulated market's, when its
// clock is set), or the Friday before a weekend.
QDate tradingDay(const ServerOptions& options, const SimulatedClock& clock)
{
    QDate day = QDate::currentDate();
    if (options.clockStart) {
        const CivilDate date = civilDateOf(dayNumberOfTime(clock.now()));
        day = QDate(date.year, date.month, date.day);
    }
    // Saturday and Sunday step back to Friday: a Sunday goes to Saturday, then to Friday.
    while (day.dayOfWeek() > 5)
        day = day.addDays(-1);
    return day;
}

// The watch-list section announces the version of the terminal this server
// is built with, so no "newer version" notice appears.
QByteArray announcedVersion()
{
    return versionFor(brandVariantFor(builtVariantRow())).toLatin1();
}

} // namespace

DemoServer::DemoServer(const ServerOptions& options, RequestLog& log, QObject* parent)
    : QObject(parent),
      options_(options),
      log_(log),
      accounts_(options.accounts),
      clock_(options.clockStart, options.clockSpeed),
      universe_(options.taiwan, options.seed, options.instruments, true),
      market_(options.seed, options.taiwan),
      lists_(universe_, options.emptyLists, announcedVersion(), tradingDay(options, clock_)),
      userBlocks_(options.userDataFile),
      conditionSearch_(market_, universe_),
      stockTable_(stockTableReplies(universe_, options.stockTable)),
      web_(options.taiwan, log),
      ranking_(market_, universe_, clock_, log, options.rankingFault),
      chat_(options.codePage(), log, options.chatFault)
{
    environment_.options = &options_;
    environment_.universe = &universe_;
    environment_.lists = &lists_;
    environment_.watchLists = &watchLists_;
    environment_.userBlocks = &userBlocks_;
    environment_.conditionSearch = &conditionSearch_;
    QString userDataError;
    // A failed load of the user data is logged, and the server still starts.
    if (!userBlocks_.load(userDataError))
        log_.write("USERDATA " + userDataError.toUtf8());
    environment_.stockTable = &stockTable_;
    environment_.market = &market_;
    environment_.clock = &clock_;
    environment_.accounts = &accounts_;
    environment_.log = &log_;
    environment_.corruptPending = options_.corruptPayloadOnce;
    connect(&server_, &QTcpServer::newConnection, this, &DemoServer::onNewConnection);
    exitDeadline_.setSingleShot(true);
    exitDeadline_.setInterval(kExitDeadlineMs);
    connect(&exitDeadline_, &QTimer::timeout, this, &DemoServer::exitNow);
}

bool DemoServer::listen(QString& error)
{
    server_.setMaxPendingConnections(kMaxSessions);
    // Only the loopback address is bound, so terminals on other hosts cannot connect.
    if (!server_.listen(QHostAddress::LocalHost, options_.port)) {
        error = server_.errorString();
        return false;
    }
    if (!web_.listen(options_.httpPort, error)) {
        // Each later service that fails closes the terminal listener and prefixes the error with
        // the service's name.
        server_.close();
        error = QStringLiteral("web pages: ") + error;
        return false;
    }
    // The port the service reports is stored, so sessions name the one it actually listens on.
    environment_.httpPort = web_.port();
    if (!ranking_.listen(options_.rankingPort, error)) {
        server_.close();
        error = QStringLiteral("ranking service: ") + error;
        return false;
    }
    environment_.rankingPort = ranking_.port();
    if (!chat_.listen(options_.chatPort, error)) {
        server_.close();
        error = QStringLiteral("chat server: ") + error;
        return false;
    }
    environment_.chatPort = chat_.port();
    return true;
}

void DemoServer::onNewConnection()
{
    // Drains every pending socket on each signal; ids advance even for rejected sockets, so each
    // connection gets its own.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        const int id = nextSessionId_++;
        // Above kMaxSessions, the socket is aborted and logged instead of served.
        if (openSessions_ >= kMaxSessions) {
            log_.write("REJECT " + QByteArray::number(id) + " too many connections");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++openSessions_;
        auto* session = new ClientSession(id, socket, environment_, this);
        connect(session, &ClientSession::loginCompleted, this, [this, session] { onLoginCompleted(session); });
        connect(session, &ClientSession::finished, this, &DemoServer::onSessionFinished);
        // Only the first connection is redirected, and not in silent mode.
        if (id == 1 && options_.redirectTo && !options_.silent)
            session->redirect(*options_.redirectTo);
    }
}

void DemoServer::onLoginCompleted(ClientSession* session)
{
    if (!options_.exitAfterLogin)
        return;
    // The id is remembered so that its finish exits; the deadline exits anyway after
    // kExitDeadlineMs if the session never finishes.
    exitWhenClosed_.insert(session->id());
    session->closeWhenFlushed();
    exitDeadline_.start();
}

void DemoServer::onSessionFinished(int id)
{
    // Every finished session frees a slot under onNewConnection's limit.
    --openSessions_;
    if (exitWhenClosed_.count(id) != 0)
        exitNow();
}

void DemoServer::exitNow()
{
    log_.write("EXIT");
    QCoreApplication::exit(0);
}

} // namespace qdx
