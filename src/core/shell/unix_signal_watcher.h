#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the event loop, so the end of a
// desktop session closes the main window the same way the Quit item does and
// every setting is saved.
#include <QObject>

class QSocketNotifier;

namespace qdx {

class UnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one watcher may exist at a time.
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace qdx
