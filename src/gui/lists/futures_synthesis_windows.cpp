/*
 * Creates the five futures windows once and forwards their alert and click signals. It keeps them
 * fed from the session. A synthesis list change reloads slot 0. A contract table or history change
 * goes to the slot that futuresSlotForContract finds for the contract. The constructor also loads
 * what the session already held, because the windows missed those signals. show picks a window by
 * contract code and falls back to slot 0.
 */
#include "gui/lists/futures_synthesis_windows.h"

#include "core/files/futures_history.h"
#include "core/files/futures_tables.h"
#include "core/session/market_session.h"
#include "core/text/code_page.h"
#include "gui/lists/futures_synthesis_window.h"

namespace qdx {

namespace {

// A contract's display name holds at most 15 bytes of its code page.
constexpr qsizetype kDisplayNameBytes = 15;

} // namespace

FuturesSynthesisWindows::FuturesSynthesisWindows(MarketSession& session, Prompter& prompter, QWidget* owner)
    : QObject(owner), session_(session)
{
    for (int slot = 0; slot < kFuturesSlotCount; ++slot) {
        // Each window's Qt parent is owner, not this object, so the windows belong to owner.
        auto* window = new TFormFuturesSynthesis(slot, session.region(), prompter, owner);
        windows_[std::size_t(slot)] = window;
        connect(window, &TFormFuturesSynthesis::alertRaised, this, &FuturesSynthesisWindows::alertRaised);
        connect(window, &TFormFuturesSynthesis::clicked, this, &FuturesSynthesisWindows::clicked);
    }
    // The session sends the reply type as an int, so it is compared with toByte of the enum.
    connect(&session, &MarketSession::listChanged, this, [this](int type) {
        if (type == toByte(ReplyType::FuturesSynthesis))
            loadSynthesis();
    });
    connect(&session, &MarketSession::futuresChanged, this, [this](int type, const QByteArray& contract) {
        if (type == toByte(ReplyType::FuturesContract))
            loadContract(contract);
        else if (type == toByte(ReplyType::FuturesHistory))
            loadHistory(contract);
    });
    // What arrived before the windows were made.
    loadSynthesis();
    // Only contract tables are replayed here. A history is loaded when a later futuresChanged
    // names it.
    for (const QByteArray& contract : session.futuresContracts(ReplyType::FuturesContract))
        loadContract(contract);
}

// Deletes no window; owner's child cleanup frees them.
FuturesSynthesisWindows::~FuturesSynthesisWindows() = default;

TFormFuturesSynthesis* FuturesSynthesisWindows::show(QByteArrayView code)
{
    // An unknown code maps to slot 0, the synthesis table.
    TFormFuturesSynthesis* window = windows_[std::size_t(futuresSlotForContract(code).value_or(0))];
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void FuturesSynthesisWindows::loadSynthesis()
{
    const QByteArray payload = session_.listPayload(ReplyType::FuturesSynthesis);
    // An empty payload means no synthesis table has arrived, and the window keeps what it shows. A
    // payload that does not parse is ignored the same way.
    if (payload.isEmpty())
        return;
    if (const std::optional<FuturesTable> table = parseFuturesSynthesis(payload))
        windows_[0]->load(table->rows, QString());
}

void FuturesSynthesisWindows::loadContract(const QByteArray& contract)
{
    const std::optional<int> slot = futuresSlotForContract(contract);
    // Slot 0 is the synthesis table, so a code mapping there is not loaded as a contract.
    if (!slot || *slot == 0)
        return;   // not one of the four contracts
    const std::optional<FuturesTable> table =
        parseFuturesContract(session_.futuresPayload(ReplyType::FuturesContract, contract));
    if (!table)
        return;
    TFormFuturesSynthesis* window = windows_[std::size_t(*slot)];
    // The stock table names the contract; one it does not know keeps the name it had.
    QString name = window->displayName();
    if (const STOCK_NAME* record = session_.stockTable().FindStockByExactCode(contract))
        name = decodeCodePage(truncateOnCharBoundary(record->nameBytes(), kDisplayNameBytes),
                              codePageFor(session_.region()))
                   .trimmed();   // the table pads short names with spaces
    window->load(table->rows, name);
}

void FuturesSynthesisWindows::loadHistory(const QByteArray& contract)
{
    const std::optional<int> slot = futuresSlotForContract(contract);
    if (!slot || *slot == 0)
        return;
    if (const std::optional<FuturesHistory> history =
            parseFuturesHistory(session_.futuresPayload(ReplyType::FuturesHistory, contract)))
        windows_[std::size_t(*slot)]->loadHistory(*history);
}

} // namespace qdx
