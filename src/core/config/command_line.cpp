/*
 * Turns the process arguments into start-up settings. informationText is checked on its own, so
 * help and version text can be printed before anything else runs. applyCommandLine walks the
 * arguments once. It writes region, fixed server, page rotation and display-board mode into the
 * AppConfig it is given, and collects everything else into a StartOptions, using parseFixedServer
 * to check IP: values. takeUnattendedPassword reads the --account password from the environment
 * and clears it, so StartOptions::password is filled from that call rather than from the
 * arguments.
 */
#include "core/config/command_line.h"

#include <QtGlobal>

namespace qdx {

namespace {

// Printed as is by informationText for -h or --help. Nothing builds it from the parser, so an
// option added to applyCommandLine also needs a line here.
const char kHelpText[] =
    "Usage: qdx-terminal [CHINA|TAIWAN] [IP:address[:port]] [QD=seconds] [options]\n"
    "\n"
    "Decision terminal for the stock, futures and spot markets of Taiwan and\n"
    "mainland China.\n"
    "\n"
    "Arguments (compared without case; the last region named wins):\n"
    "  CHINA, TAIWAN         market region (default CHINA)\n"
    "  IP:address[:port]     connect to this server; a port is used for every attempt\n"
    "  QD=seconds            rotation interval of the workspace pages\n"
    "\n"
    "Options:\n"
    "  --account NAME        log in without the login dialog; the password is read\n"
    "                        from the environment variable QDX_PASSWORD\n"
    "  --offline             work from the cache in the work directory\n"
    "  --display-board       run the quote boards as wall displays: each pages by\n"
    "                        itself every QD= seconds through the market's lists\n"
    "  --screenshot FILE     write the main window to FILE (PNG) and quit\n"
    "  --quit-after MS       quit MS milliseconds after start (with --screenshot:\n"
    "                        take it then; default 4000)\n"
    "  --day-chart CODE      open the day chart of CODE once the instruments are in\n"
    "  --minute-chart CODE   open the minute charts of CODE once the instruments are in\n"
    "  --minute-period N     minutes per bar of the first minute chart (1-60, default 10)\n"
    "  --quote-board LIST    open a quote board of watch list LIST (1-10) or of ALL\n"
    "                        instruments once the instruments are in\n"
    "  --tick-chart CODE     open the tick chart of CODE once the instruments are in\n"
    "  --flash-chart CODE    open the flash chart of CODE once the instruments are in\n"
    "  --stock-messages CODE open the message card of CODE once the instruments are in\n"
    "  -h, --help            show this help and exit\n"
    "  -v, --version         show the version and exit\n"
    "\n"
    "Environment:\n"
    "  QDX_PASSWORD          password for --account\n"
    "  QDX_SETTINGS_FILE     settings file (default ~/.config/qdx/terminal.ini)\n"
    "  QDX_TEXT_MODE         big5 or gb: Traditional or Simplified captions\n";

} // namespace

// The first of -h/--help or -v/--version met from left to right decides, so "-v -h" prints the
// version. Only exact, case-sensitive matches count, unlike the classic arguments.
std::optional<QString> informationText(const QStringList& arguments, const QString& version)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // The value of an option is never itself an option: "--account -h" names an account.
        if (arg == QLatin1String("--account") || arg == QLatin1String("--screenshot")
            || arg == QLatin1String("--quit-after") || arg == QLatin1String("--day-chart")
            || arg == QLatin1String("--minute-chart") || arg == QLatin1String("--minute-period")
            || arg == QLatin1String("--quote-board")
            || arg == QLatin1String("--tick-chart") || arg == QLatin1String("--flash-chart")
            || arg == QLatin1String("--stock-messages")) {
            // Jumps over the value as well. This list has to stay in step with the options that
            // call nextValue() in applyCommandLine, or a value such as "-h" would be taken as a
            // request for help.
            ++i;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return QString::fromUtf8(kHelpText);
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v"))
            return QStringLiteral("qdx-terminal %1\n").arg(version);
    }
    // No information option was found, so the caller goes on to a normal start.
    return std::nullopt;
}

std::optional<FixedServer> parseFixedServer(const QString& value)
{
    FixedServer server;
    QString address = value.trimmed();
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const uint port = address.mid(colon + 1).toUInt(&ok);
        // An empty or non-numeric port, as in "host:" or "host:x", fails toUInt, and 0 or anything
        // above 65535 is no TCP port. Each of these rejects the whole value; none falls back to no
        // port.
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        server.port = static_cast<quint16>(port);
        address.truncate(colon);
    }
    if (address.isEmpty())
        return std::nullopt;
    // Host names and dotted addresses only: nothing that could end up as a
    // second header line or a path when the address is used later.
    for (const QChar ch : address) {
        // isLetterOrNumber alone would also accept letters of other scripts, hence the added test
        // below 128.
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != QLatin1Char('.')
            && ch != QLatin1Char('-'))
            return std::nullopt;
    }
    server.address = address;
    return server;
}

// Arguments are handled in order, so a later CHINA or TAIWAN overrides an earlier one, and a later
// IP: or QD= replaces the earlier result. A repeated "--" option is not reported; its last value
// wins.
StartOptions applyCommandLine(AppConfig& config, const QStringList& arguments)
{
    StartOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Upper-casing serves only the classic arguments; the "--" options below are compared as
        // typed.
        const QString upper = arg.toUpper();
        // Advances the shared index i past the value it returns, so the loop never sees that value
        // as an argument. At the end of the list it returns nothing and leaves i unchanged.
        auto nextValue = [&]() -> std::optional<QString> {
            if (i + 1 < arguments.size())
                return arguments.at(++i);
            return std::nullopt;
        };
        if (upper == QLatin1String("CHINA")) {
            config.region = Region::China;
        } else if (upper == QLatin1String("TAIWAN")) {
            config.region = Region::Taiwan;
        } else if (upper.startsWith(QLatin1String("IP:"))) {
            // mid(3) drops the "IP:" prefix whatever its case, and arg is reported as typed when
            // parsing fails.
            config.fixedServer = parseFixedServer(arg.mid(3));
            if (!config.fixedServer)
                options.unknown << arg;
        } else if (upper.startsWith(QLatin1String("QD="))) {
            bool ok = false;
            // QD=0, negative numbers and non-numeric text are reported and leave the current
            // interval unchanged.
            const int seconds = arg.mid(3).toInt(&ok);
            if (ok && seconds > 0)
                config.pageRotationSeconds = seconds;
            else
                options.unknown << arg;
        } else if (arg == QLatin1String("--account")) {
            // Stays nullopt when --account is the last argument.
            options.account = nextValue();
        } else if (arg == QLatin1String("--offline")) {
            options.offline = true;
        } else if (arg == QLatin1String("--display-board")) {
            config.displayBoard = true;
        } else if (arg == QLatin1String("--screenshot")) {
            options.screenshotPath = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--quit-after")) {
            // A missing or non-numeric value gives 0 from toInt.
            options.quitAfterMs = nextValue().value_or(QString()).toInt();
        } else if (arg == QLatin1String("--day-chart")) {
            options.dayChartCode = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--minute-chart")) {
            options.minuteChartCode = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--minute-period")) {
            // Only the periods a minute chart can show; anything else is
            // reported and the page keeps its default.
            const QString value = nextValue().value_or(QString());
            bool ok = false;
            // Base 10 only, so "0x10" is rejected. Example: "--minute-period 15" sets 15, while 61
            // is reported as "--minute-period 61".
            const int minutes = value.toInt(&ok, 10);
            if (ok && minutes >= 1 && minutes <= 60)
                options.minutePeriod = minutes;
            else
                options.unknown << arg + u' ' + value;
        } else if (arg == QLatin1String("--quote-board")) {
            options.quoteBoardList = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--tick-chart")) {
            options.tickChartCode = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--flash-chart")) {
            options.flashChartCode = nextValue().value_or(QString());
        } else if (arg == QLatin1String("--stock-messages")) {
            options.stockMessagesCode = nextValue().value_or(QString());
        } else {
            // A misspelt option lands here, and its value, if any, is then seen as a separate
            // unknown argument on the next pass.
            options.unknown << arg;
        }
    }
    return options;
}

QString takeUnattendedPassword()
{
    const QString password = qEnvironmentVariable("QDX_PASSWORD");
    // After this call the variable is gone, so a second call finds nothing.
    qunsetenv("QDX_PASSWORD");
    return password;
}

} // namespace qdx
