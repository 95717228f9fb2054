#pragma once
// The terminal's command line. The classic arguments (CHINA, TAIWAN, IP:,
// QD=) are compared without case and applied in the order given, so the last
// region named wins. Options for demos and tests start with "--".
#include "core/config/app_config.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qdx {

struct StartOptions {
    std::optional<QString> account;   // --account NAME: log in without the dialog
    QString password;                 // for --account; from takeUnattendedPassword()
    bool offline = false;             // --offline: as the login dialog's offline button
    QString screenshotPath;           // --screenshot FILE: write the window there and quit
    int quitAfterMs = 0;              // --quit-after MS
    QString dayChartCode;             // --day-chart CODE: open its day chart once the table is in
    QString minuteChartCode;          // --minute-chart CODE: open its minute pages once the table is in
    int minutePeriod = 0;             // --minute-period N (1..60): the first minute page's period; 0: its default
    QString quoteBoardList;           // --quote-board LIST: watch list 1-10 or ALL, once the table is in
    QString tickChartCode;            // --tick-chart CODE: open its tick chart once the table is in
    QString flashChartCode;           // --flash-chart CODE: open its flash chart once the table is in
    QString stockMessagesCode;        // --stock-messages CODE: open its message card once the table is in
    QStringList unknown;              // arguments that meant nothing; reported, not fatal
};

// Applies the classic arguments to config and returns the extensions.
StartOptions applyCommandLine(AppConfig& config, const QStringList& arguments);

// --help (-h) or --version (-v) anywhere on the line: the text to print on
// standard output before exiting, so that both work without a display and
// without touching settings or the single-instance lock. Nothing otherwise.
std::optional<QString> informationText(const QStringList& arguments, const QString& version);

// Reads the unattended login password from QDX_PASSWORD and removes the
// variable from the process environment, so neither the web engine's helper
// processes nor any program started later inherit it. Call it first in main(),
// before any other thread or process exists. Empty when the variable is unset.
QString takeUnattendedPassword();

// "IP:1.2.3.4" or "IP:1.2.3.4:18543". An address that is empty or carries a
// bad port yields nothing.
std::optional<FixedServer> parseFixedServer(const QString& value);

} // namespace qdx
