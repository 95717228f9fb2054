/*
 * Keeps one terminal per name and user. acquire() takes a QLockFile in the runtime directory, then
 * listens on a local socket whose name is derived from the same directory, the name and the user
 * id. A process whose acquire() fails calls askRunningInstanceToRaise, which sends one line and
 * waits for the answer. The first instance replies in onNewConnection and emits raiseRequested for
 * its window to handle.
 */
#include "core/config/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace qdx {

namespace {
const QByteArray kRaiseRequest = "raise\n";
const QByteArray kRaiseAnswer = "ok\n";
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& name, const QString& runtimeDir,
                                         QObject* parent)
    : QObject(parent), name_(name), runtimeDir_(runtimeDir)
{
    if (runtimeDir_.isEmpty())
        runtimeDir_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Used when the platform reports no runtime location.
    if (runtimeDir_.isEmpty())
        runtimeDir_ = QDir::tempPath();
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::lockPath() const
{
    return QDir(runtimeDir_).filePath(name_ + QStringLiteral(".lock"));
}

QString SingleInstanceGuard::socketName() const
{
    // Socket names are paths under /tmp unless absolute; keep the socket next
    // to the lock and short enough for sun_path.
    const QByteArray digest = QCryptographicHash::hash(
        QDir(runtimeDir_).absolutePath().toUtf8() + name_.toUtf8() + QByteArray::number(getuid()),
        QCryptographicHash::Sha1).toHex().left(16);
    return QDir(runtimeDir_).filePath(QStringLiteral("qdx-") + QString::fromLatin1(digest));
}

bool SingleInstanceGuard::acquire()
{
    QDir().mkpath(runtimeDir_);
    lock_ = std::make_unique<QLockFile>(lockPath());
    lock_->setStaleLockTime(0);   // stale only when its process is gone
    // Waits up to 100 ms for another holder to let go.
    if (!lock_->tryLock(100)) {
        lock_.reset();
        return false;
    }
    QLocalServer::removeServer(socketName());   // left over by a crashed run
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketName());
    return true;
}

// Each of the three waits may take up to timeoutMs, so an unresponsive first instance can hold the
// caller for about three times that.
bool SingleInstanceGuard::askRunningInstanceToRaise(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith(kRaiseAnswer);
}

void SingleInstanceGuard::onNewConnection()
{
    // Drains every pending connection; each socket deletes itself once it disconnects.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the one known request is honoured; anything else is dropped.
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            // A partial line waits for the next readyRead.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRaiseRequest) {
                socket->write(kRaiseAnswer);
                socket->flush();
                Q_EMIT raiseRequested();
            }
            // Any complete line ends the connection, whether or not it matched.
            socket->disconnectFromServer();
        });
    }
}

} // namespace qdx
