#pragma once
// Start-up timing for measurements: with QDX_TRACE_STARTUP set, each mark
// prints the milliseconds since the process began to stderr.
namespace qdx {

void startStartupTrace();
void markStartup(const char* what);

} // namespace qdx
