#pragma once
// The commands of a workspace window's tool bar that open something the
// main window owns: the watch-list choice, the alarm setup, the condition
// search, the ranking and common list windows, the Q&A dialog, the chat
// browser and the help addresses. The main window registers one handler per
// command it can run; a button whose command has no handler, or whose
// handler says it is not available now, is disabled.
#include <QObject>

#include <array>
#include <functional>

namespace qdx {

class TFormClient;

enum class WorkspaceCommand {
    WatchListChoice,   // ToolButtonAddUserStock: argument unused, the window has a stock
    AlarmSetup,        // ToolButtonWarningStockSetup
    ConditionSearch,   // ToolButtonSerchStock menu: argument 1..10, the condition
    RankingLists,      // ToolButtonFuturesSynthesisOrQuarter
    CommonLists,       // ToolButtonCommonStockList
    QuestionsAndAnswers, // ToolButtonMsn
    ChatBrowser,       // ToolButtonSalesChat
    CustomerService,   // ToolButtonUC
    Help,              // ToolButtonHelp
};
inline constexpr int kWorkspaceCommandCount = 9;

class WorkspaceCommands : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(TFormClient& window, int argument)>;
    using Available = std::function<bool()>;

    explicit WorkspaceCommands(QObject* parent = nullptr) : QObject(parent) {}

    // An empty handler unregisters the command. available: asked whenever
    // the buttons are brought up to date; none means always.
    void setHandler(WorkspaceCommand command, Handler handler, Available available = {});
    bool isAvailable(WorkspaceCommand command) const;
    // Runs the command for a window; false when it is not available.
    bool run(WorkspaceCommand command, TFormClient& window, int argument = 0) const;
    // What decides availability changed (an address arrived).
    void refresh() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        Handler handler;
        Available available;
    };
    std::array<Entry, kWorkspaceCommandCount> entries_;
};

} // namespace qdx
