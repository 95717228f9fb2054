#pragma once
// One running terminal per build row and user. The first instance holds a lock
// file and listens on a local socket; a second start asks it to raise its
// window and then exits quietly.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace qdx {

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // name is the row's mutex name; runtimeDir holds the lock and the socket
    // (empty: the user's runtime directory).
    explicit SingleInstanceGuard(const QString& name, const QString& runtimeDir = {},
                                 QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process is the first instance. A lock left by a crashed
    // process is taken over.
    bool acquire();

    // From a second instance: asks the first to raise its window. True when
    // the first instance answered.
    bool askRunningInstanceToRaise(int timeoutMs = 2000);

Q_SIGNALS:
    void raiseRequested();

private:
    QString lockPath() const;
    QString socketName() const;
    void onNewConnection();

    QString name_;
    QString runtimeDir_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace qdx
