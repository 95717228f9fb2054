/*
 * Keeps one handler and availability pair per WorkspaceCommand in a fixed array indexed by the
 * enum value, and runs a command only while it is available.
 */
#include "gui/workspace/workspace_commands.h"

namespace qdx {

void WorkspaceCommands::setHandler(WorkspaceCommand command, Handler handler, Available available)
{
    entries_[static_cast<std::size_t>(command)] = Entry{std::move(handler), std::move(available)};
    // Every registration emits changed, so the buttons ask isAvailable again.
    Q_EMIT changed();
}

bool WorkspaceCommands::isAvailable(WorkspaceCommand command) const
{
    const Entry& entry = entries_[static_cast<std::size_t>(command)];
    // A command is available when it has a handler and its predicate is either absent or returns
    // true.
    return entry.handler && (!entry.available || entry.available());
}

bool WorkspaceCommands::run(WorkspaceCommand command, TFormClient& window, int argument) const
{
    if (!isAvailable(command))
        return false;
    entries_[static_cast<std::size_t>(command)].handler(window, argument);
    return true;
}

} // namespace qdx
