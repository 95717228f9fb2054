/*
 * Turns QtKeychain's asynchronous password jobs into blocking calls on one service name. Each
 * public call first asks available(), which probes once by reading an entry that is never written
 * and caches the answer. run() then starts the job and spins a local event loop until the job's
 * finished signal or a timeout. noteOutcome() logs errors and marks the keyring unavailable after
 * a timeout or a missing backend, so later calls return at once instead of waiting again. A
 * QCoreApplication must exist, because without one run() returns an outcome that counts as a
 * timeout.
 */
#include "core/settings/system_keyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <utility>

namespace qdx {

namespace {

Q_LOGGING_CATEGORY(lcKeyring, "qdx.keyring")

// An entry name that is never written; reading it tells whether a backend answers.
const QString kProbeAccount = QStringLiteral("qdx-keyring-probe");

} // namespace

// finished stays false when the job timed out or never started. error starts as OtherError so an
// unfinished outcome can never read as success.
struct SystemKeyring::Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text;
};

// Backslashes become slashes and "qdx:" is prefixed, e.g. "Software\QDX\Velmar" gives
// "qdx:Software/QDX/Velmar".
QString SystemKeyring::serviceFor(const QString& appKey)
{
    QString path = appKey;
    path.replace(u'\\', u'/');
    return QStringLiteral("qdx:") + path;
}

SystemKeyring::SystemKeyring(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs)
{
}

SystemKeyring::Outcome SystemKeyring::run(QKeychain::Job* job)
{
    Outcome outcome;
    // Without an application object there is no loop to wait in. The job is deleted unstarted, and
    // the default outcome (finished false) is treated like a timeout.
    if (QCoreApplication::instance() == nullptr) {
        delete job;
        return outcome;
    }
    // Never let QtKeychain fall back to a plain settings file.
    job->setInsecureFallback(false);
    // After it finishes, the job deletes itself, even when that happens after a timeout, so run()
    // never deletes a started job.
    job->setAutoDelete(true);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The loop is the context: after a timeout the job may still finish later,
    // and must not touch this frame any more.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        outcome.errorString = done->errorString();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = reader->textData();
        loop.quit();
    });
    job->start();
    // A job can emit finished inside start(). The flag is then already set, and entering the loop
    // would wait out the whole timeout, because a quit() made before exec() is lost.
    if (!outcome.finished) {
        timer.start(timeoutMs_);
        // User input is held back while waiting, but timers and other events still run, including
        // the job's own replies.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return outcome;
}

void SystemKeyring::noteOutcome(const Outcome& outcome)
{
    if (!outcome.finished) {
        qCWarning(lcKeyring) << "the keyring did not answer within" << timeoutMs_ << "ms";
        // Marking the keyring unavailable here makes every later call return at once instead of
        // waiting out another timeout.
        available_ = false;
    } else if (outcome.error == QKeychain::NoBackendAvailable) {
        qCWarning(lcKeyring).noquote() << "no keyring available:" << outcome.errorString;
        available_ = false;
    } else if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound) {
        qCWarning(lcKeyring).noquote() << "keyring error:" << outcome.errorString;
    }
}

bool SystemKeyring::available()
{
    if (!available_.has_value()) {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(kProbeAccount);
        const Outcome outcome = run(job);
        // A missing probe entry still counts as available, because the backend answered.
        available_ = outcome.finished
            && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
        // available_ is already false here; the call only logs why.
        if (!*available_)
            noteOutcome(outcome);
    }
    return *available_;
}

std::optional<QString> SystemKeyring::read(const QString& account)
{
    if (!available())
        return std::nullopt;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(account);
    const Outcome outcome = run(job);
    noteOutcome(outcome);
    // A missing entry and a failure both give nullopt, so callers cannot tell them apart.
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return std::nullopt;
    return outcome.text;
}

bool SystemKeyring::write(const QString& account, const QString& password)
{
    if (!available())
        return false;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(account);
    job->setTextData(password);
    const Outcome outcome = run(job);
    noteOutcome(outcome);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

bool SystemKeyring::remove(const QString& account)
{
    if (!available())
        return false;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(account);
    const Outcome outcome = run(job);
    noteOutcome(outcome);
    // Removing an entry that is already absent counts as success.
    return outcome.finished
        && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

} // namespace qdx
