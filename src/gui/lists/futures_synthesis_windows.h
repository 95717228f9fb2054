#pragma once
// The five futures synthesis windows: slot 0 the synthesis table, slots 1-4
// the contracts A001, A004, A007 and B001. Made hidden at start-up and kept
// until exit; each table or history grid the session takes is parsed and
// handed to its slot's window.
#include "core/config/region.h"

#include <QByteArrayView>
#include <QObject>
#include <array>

class QWidget;

namespace qdx {

class MarketSession;
class Prompter;
class TFormFuturesSynthesis;

class FuturesSynthesisWindows final : public QObject {
    Q_OBJECT
public:
    FuturesSynthesisWindows(MarketSession& session, Prompter& prompter, QWidget* owner);
    ~FuturesSynthesisWindows() override;

    TFormFuturesSynthesis* window(int slot) const { return windows_.at(std::size_t(slot)); }
    // Shows (and restores) the window of a contract code, compared without
    // case; an unknown code shows the synthesis table.
    TFormFuturesSynthesis* show(QByteArrayView code);

Q_SIGNALS:
    void alertRaised(const QString& message);
    // A click on one of the windows: the alarm sound stops.
    void clicked();

private:
    void loadSynthesis();
    void loadContract(const QByteArray& contract);
    void loadHistory(const QByteArray& contract);

    MarketSession& session_;
    std::array<TFormFuturesSynthesis*, 5> windows_{};
};

} // namespace qdx
