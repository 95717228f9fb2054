/*
 * Turns the demo server's command line into a ServerOptions value, or into an error, a help
 * request or a version request. parseServerOptions declares every option with its default, lets
 * QCommandLineParser parse the arguments, then checks and converts the values one by one. It
 * returns at the first problem with only result.error set, so later options are never checked.
 * Accounts come from an optional file via parseAccountsFile and from repeated --account values,
 * and both paths go through validAccount. The small parsers in the anonymous namespace turn text
 * into bounded numbers and return std::nullopt when the text is out of range.
 */
#include "server_options.h"

#include "core/config/account_check.h"
#include "simulated_clock.h"

#include <QCommandLineParser>
#include <QFile>

namespace qdx {

namespace {

// Cap on the accounts file, 1 << 20 = 1048576 bytes; it is checked against the file size and also
// bounds the read itself.
constexpr qint64 kMaxAccountsFileBytes = 1 << 20;
// One day in seconds; the upper bound of --popup-interval.
constexpr int kMaxPopupIntervalSeconds = 86400;
// Upper bound of --clock-speed in simulated seconds per real second.
constexpr qint64 kMaxClockSpeed = 1'000'000;
// Upper bound of --instruments.
constexpr int kMaxInstruments = 100'000;

// An account the terminal could log in with: its name and password rules.
bool validAccount(const Account& account, QString& error)
{
    // The empty case is tested first so it gets its own message; an account without a password in
    // the file ends up here.
    if (account.name.isEmpty() || account.password.isEmpty()) {
        error = QStringLiteral("account name and password must not be empty");
        return false;
    }
    // The password is kept as raw bytes and decoded as UTF-8 only for this check. Any result other
    // than Ok gives one message that names the account and states the rules.
    if (checkAccount(account.name, QString::fromUtf8(account.password)) != AccountCheck::Ok) {
        error = QStringLiteral("account \"%1\": names are 1-20 of a-z A-Z 0-9 _ -, passwords 1-20 characters")
                    .arg(account.name);
        return false;
    }
    return true;
}

// Decimal text to a byte. Negative values and anything above 255 give nullopt, so "256" and "-1"
// are both rejected. Because the base is fixed at 10, a hex form such as "0x1f" fails to parse.
std::optional<uint8_t> byteOption(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

// Decimal text to a TCP port, or nullopt when it does not parse or exceeds 65535. allowZero is
// true for listening ports, where 0 asks for a free port, and false for --redirect-to, which needs
// a real destination.
std::optional<quint16> portOption(const QString& text, bool allowZero)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value > 65535 || (!allowZero && value == 0))
        return std::nullopt;
    return static_cast<quint16>(value);
}

} // namespace

// One account per line. Lines are trimmed, so a trailing '\r' from CRLF files goes away. Blank
// lines and lines starting with '#' are skipped. Empty contents give an empty vector, not an
// error. The first invalid line aborts the whole parse.
std::optional<std::vector<Account>> parseAccountsFile(const QByteArray& contents, QString& error)
{
    std::vector<Account> accounts;
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // gap ends at the first space or tab. For "alice  s3cret", gap is 5, the name is "alice",
        // and mid(5) trimmed gives "s3cret". A password can hold inner spaces, but a name cannot.
        qsizetype gap = 0;
        while (gap < line.size() && line[gap] != ' ' && line[gap] != '\t')
            ++gap;
        // The name becomes a QString, while the password stays bytes. A line with only a name
        // yields an empty password, which validAccount rejects.
        const Account account{QString::fromUtf8(line.left(gap)), line.mid(gap).trimmed()};
        QString why;
        if (!validAccount(account, why)) {
            // i + 1 gives one-based numbers that count skipped blank and comment lines too, so
            // they match the line numbers an editor shows.
            error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        }
        accounts.push_back(account);
    }
    return accounts;
}

// Each option's default is given as text and goes through the same checks as a value the user
// typed. Flags with no value name are only tested with isSet.
ServerOptionsResult parseServerOptions(const QStringList& arguments)
{
    ServerOptionsResult result;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Demo data server for the terminal. Listens on 127.0.0.1 only."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    // The default port is the text of kDefaultServerPort, so it still passes through portOption
    // below.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("TCP port on 127.0.0.1 (0 picks a free one)."),
                                  QStringLiteral("port"), QString::number(kDefaultServerPort));
    const QCommandLineOption httpPort(QStringLiteral("http-port"),
                                      QStringLiteral("TCP port of the web pages on 127.0.0.1 (0 picks a free one)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption popups(QStringLiteral("popups"),
                                    QStringLiteral("Send pop-up texts (replies 240, 241, 29) a few seconds after a "
                                                   "login."));
    const QCommandLineOption popupInterval(QStringLiteral("popup-interval"),
                                           QStringLiteral("Seconds between pop-up texts (0: once, at most 86400)."),
                                           QStringLiteral("seconds"), QStringLiteral("30"));
    const QCommandLineOption region(QStringLiteral("region"),
                                    QStringLiteral("china (GB2312 texts) or taiwan (Big5 texts)."),
                                    QStringLiteral("region"), QStringLiteral("china"));
    const QCommandLineOption accountsFile(QStringLiteral("accounts"),
                                          QStringLiteral("File of accounts, one \"name password\" a line."),
                                          QStringLiteral("file"));
    const QCommandLineOption userData(QStringLiteral("user-data"),
                                      QStringLiteral("File where each account's condition slots and decision alarms "
                                                     "are kept across restarts. Default: beside the --accounts file "
                                                     "(its name plus .userdata); without one, memory only."),
                                      QStringLiteral("file"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("An account (repeatable). Other local users can see it in the "
                                                    "process list; --accounts keeps passwords in a file. "
                                                    "Default: demo:demo."),
                                     QStringLiteral("name:password"));
    const QCommandLineOption compression(QStringLiteral("compression"),
                                         QStringLiteral("Reply compression: zlib or lzo."),
                                         QStringLiteral("kind"), QStringLiteral("lzo"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Also append the request log to this file."),
                                 QStringLiteral("file"));
    const QCommandLineOption dumpDir(QStringLiteral("dump-dir"),
                                     QStringLiteral("Write every reply payload sent (expanded) to a file in this folder."),
                                     QStringLiteral("folder"));
    const QCommandLineOption linkAddend(QStringLiteral("link-addend"),
                                        QStringLiteral("Stream scrambling addend (0-255)."),
                                        QStringLiteral("n"));
    const QCommandLineOption linkMaskUp(QStringLiteral("link-mask-up"),
                                        QStringLiteral("Mask of the terminal-to-server direction (0-255)."),
                                        QStringLiteral("n"));
    const QCommandLineOption linkMaskDown(QStringLiteral("link-mask-down"),
                                          QStringLiteral("Mask of the server-to-terminal direction (0-255)."),
                                          QStringLiteral("n"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the instrument universe and the lists (0-4294967295)."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption stockTable(QStringLiteral("stock-table"),
                                        QStringLiteral("Form of the stock table: long (238, in parts), "
                                                       "short (237, in parts) or legacy (3, one reply)."),
                                        QStringLiteral("form"), QStringLiteral("long"));
    const QCommandLineOption emptyLists(QStringLiteral("empty-lists"),
                                        QStringLiteral("Send every list well formed but without records."));
    const QCommandLineOption noWebPages(QStringLiteral("no-web-pages"),
                                        QStringLiteral("The key table names no web pages (workspace, chat, news, "
                                                       "notice, pop-up, about and manual pages)."));
    const QCommandLineOption afterHours(QStringLiteral("after-hours"),
                                        QStringLiteral("The login answer reports after-hours trading."));
    const QCommandLineOption refuseLogin(QStringLiteral("refuse-login"),
                                         QStringLiteral("Refuse every login."));
    const QCommandLineOption redirectTo(QStringLiteral("redirect-to"),
                                        QStringLiteral("Redirect the first connection to 127.0.0.1:port."),
                                        QStringLiteral("port"));
    const QCommandLineOption silentAfterLogin(QStringLiteral("silent-after-login"),
                                              QStringLiteral("Send nothing after the login answer and configuration."));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never send anything."));
    const QCommandLineOption garbage(QStringLiteral("garbage-before-frames"),
                                     QStringLiteral("Send a few stray bytes before every reply frame."));
    const QCommandLineOption split(QStringLiteral("split-frames"),
                                   QStringLiteral("Send every reply one byte per write."));
    const QCommandLineOption corrupt(QStringLiteral("corrupt-payload-once"),
                                     QStringLiteral("Corrupt the first compressed reply after a login."));
    const QCommandLineOption clock(QStringLiteral("clock"),
                                   QStringLiteral("Simulated market time at start, exchange-local (UTC+8): "
                                                  "YYYY-MM-DDTHH:MM[:SS], years 2000-2037. Default: now."),
                                   QStringLiteral("time"));
    const QCommandLineOption clockSpeed(QStringLiteral("clock-speed"),
                                        QStringLiteral("Simulated seconds per real second (0 stops the clock, at most "
                                                       "1000000)."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption instruments(QStringLiteral("instruments"),
                                         QStringLiteral("Number of instruments in the universe (more or fewer drawn "
                                                        "shares). Default: the seed's universe."),
                                         QStringLiteral("n"));
    const QCommandLineOption dayForm(QStringLiteral("day-form"),
                                     QStringLiteral("Day series form: binary (replies 2, 14, 9, 105), letter (109/100, "
                                                    "109/101) or tagged (109/10, 109/12)."),
                                     QStringLiteral("form"), QStringLiteral("binary"));
    const QCommandLineOption dayHistory(QStringLiteral("day-history"),
                                        QStringLiteral("Older day bars: tagged (109/11) or comma (109/1)."),
                                        QStringLiteral("form"), QStringLiteral("tagged"));
    const QCommandLineOption newDay(QStringLiteral("new-day"),
                                    QStringLiteral("How a binary-form day series gets a new trading day: insert "
                                                   "(109/12), shift (a 105 day tail) or alternate (shift in "
                                                   "even-numbered sessions)."),
                                    QStringLiteral("form"), QStringLiteral("alternate"));
    const QCommandLineOption secondMinutePeriod(QStringLiteral("second-minute-period"),
                                                QStringLiteral("Answer minute requests of this period (1-60) as the "
                                                               "second minute page (replies 17, 19, 107); default 20."),
                                                QStringLiteral("minutes"));
    const QCommandLineOption quoteRate(QStringLiteral("quote-updates-per-second"),
                                       QStringLiteral("Tagged quote update records per second sent to each session "
                                                      "with an open quote board (0-100000)."),
                                       QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption rankingPort(QStringLiteral("ranking-port"),
                                         QStringLiteral("Port of the strategy ranking service; 0 picks a free one "
                                                        "(the key table names it). Default: 0."),
                                         QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption trendForm(QStringLiteral("trend-form"),
                                       QStringLiteral("Form of the trend strip replies (13): 0 time and trend "
                                                      "only, 1 with the dragon and phoenix lines. Default: 1."),
                                       QStringLiteral("form"), QStringLiteral("1"));
    const QCommandLineOption rankingFault(QStringLiteral("ranking-fault"),
                                          QStringLiteral("Make the ranking service misbehave: none, bad-crc, garbage, "
                                                         "oversize, split, silence, disconnect, refuse or error."),
                                          QStringLiteral("fault"), QStringLiteral("none"));
    const QCommandLineOption chatPort(QStringLiteral("chat-port"),
                                      QStringLiteral("Port of the Q&A chat server; 0 picks a free one "
                                                     "(the key table names it). Default: 0."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption chatFault(QStringLiteral("chat-fault"),
                                       QStringLiteral("Make the chat server misbehave: none, refuse-handshake, "
                                                      "refuse-login, retry-login, drop, silent or garbage."),
                                       QStringLiteral("fault"), QStringLiteral("none"));
    const QCommandLineOption exitAfterLogin(QStringLiteral("exit-after-login"),
                                            QStringLiteral("Exit once the configuration after a login is sent."));
    // Only options registered here are recognised; an unregistered one makes parse() fail as an
    // unknown option.
    parser.addOptions({help, version, port, httpPort, popups, popupInterval, region, accountsFile, userData, account, compression, log,
                       dumpDir, linkAddend, linkMaskUp, linkMaskDown, seed, stockTable, emptyLists, noWebPages, afterHours, refuseLogin, redirectTo,
                       silentAfterLogin, silent, garbage, split, corrupt, exitAfterLogin, clock, clockSpeed,
                       instruments, dayForm, dayHistory, newDay, secondMinutePeriod, quoteRate, rankingPort,
                       rankingFault, trendForm, chatPort, chatFault});
    // helpText is captured before parsing, so the caller can print it next to a parse error as
    // well as for --help.
    result.helpText = parser.helpText();

    // parse() fails on unknown options and on options missing their value; the parser's own
    // message is passed on.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // --help is tested before --version, so it wins when both are given. Either one skips all
    // value checks, and invalid values elsewhere are then ignored.
    if (parser.isSet(help)) {
        result.helpRequested = true;
        return result;
    }
    if (parser.isSet(version)) {
        result.versionRequested = true;
        return result;
    }
    // Only the first stray positional argument is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return result;
    }

    // Options are filled in a local and moved into result only at the end, so result.options stays
    // unset whenever an error is returned.
    ServerOptions options;
    const auto listenPort = portOption(parser.value(port), true);
    if (!listenPort) {
        result.error = QStringLiteral("invalid --port");
        return result;
    }
    options.port = *listenPort;
    const auto webPort = portOption(parser.value(httpPort), true);
    if (!webPort) {
        result.error = QStringLiteral("invalid --http-port");
        return result;
    }
    options.httpPort = *webPort;
    options.popups = parser.isSet(popups);
    // toInt with an ok flag rejects non-numeric text such as "30s". 0 is allowed and, per the help
    // text, sends the pop-ups once.
    bool intervalOk = false;
    options.popupIntervalSeconds = parser.value(popupInterval).toInt(&intervalOk, 10);
    if (!intervalOk || options.popupIntervalSeconds < 0 || options.popupIntervalSeconds > kMaxPopupIntervalSeconds) {
        result.error = QStringLiteral("--popup-interval must be 0-86400");
        return result;
    }

    // Region names are compared case-insensitively, so "Taiwan" works. Only the taiwan flag is
    // kept, and anything other than taiwan means china.
    const QString regionName = parser.value(region).toLower();
    if (regionName != QLatin1String("china") && regionName != QLatin1String("taiwan")) {
        result.error = QStringLiteral("--region must be china or taiwan");
        return result;
    }
    options.taiwan = regionName == QLatin1String("taiwan");

    // Compression names are case-insensitive. Any other name is an error rather than a fallback to
    // the lzo default.
    const QString compressionName = parser.value(compression).toLower();
    if (compressionName == QLatin1String("zlib")) {
        options.compression = PayloadCompression::Zlib;
    } else if (compressionName == QLatin1String("lzo")) {
        options.compression = PayloadCompression::Lzo;
    } else {
        result.error = QStringLiteral("--compression must be zlib or lzo");
        return result;
    }

    // toUInt covers exactly 0-4294967295, so negative text or values beyond 32 bits fail to parse,
    // which matches the message.
    bool seedOk = false;
    options.seed = parser.value(seed).toUInt(&seedOk, 10);
    if (!seedOk) {
        result.error = QStringLiteral("--seed must be 0-4294967295");
        return result;
    }
    // The three stock-table forms map one to one onto StockTableForm; any other name is rejected.
    const QString formName = parser.value(stockTable).toLower();
    if (formName == QLatin1String("long")) {
        options.stockTable = StockTableForm::Long;
    } else if (formName == QLatin1String("short")) {
        options.stockTable = StockTableForm::Short;
    } else if (formName == QLatin1String("legacy")) {
        options.stockTable = StockTableForm::Legacy;
    } else {
        result.error = QStringLiteral("--stock-table must be long, short or legacy");
        return result;
    }
    options.emptyLists = parser.isSet(emptyLists);
    // The flag is negative, so web pages are on unless --no-web-pages is given.
    options.webPages = !parser.isSet(noWebPages);

    // Without --clock, clockStart keeps its ServerOptions default. An unparsable time or one
    // outside the accepted years gives an empty result and this error.
    if (parser.isSet(clock)) {
        options.clockStart = parseClockText(parser.value(clock));
        if (!options.clockStart) {
            result.error = QStringLiteral("--clock must be YYYY-MM-DDTHH:MM[:SS] in 2000-2037");
            return result;
        }
    }
    bool speedOk = false;
    // Read as a 64-bit integer. 0 is valid and stops the simulated clock.
    options.clockSpeed = parser.value(clockSpeed).toLongLong(&speedOk, 10);
    if (!speedOk || options.clockSpeed < 0 || options.clockSpeed > kMaxClockSpeed) {
        result.error = QStringLiteral("--clock-speed must be 0-1000000");
        return result;
    }
    // Only an explicit --instruments overrides the default. A value of 0 is rejected, so the
    // universe is never asked for no instruments.
    if (parser.isSet(instruments)) {
        bool ok = false;
        options.instruments = parser.value(instruments).toInt(&ok, 10);
        if (!ok || options.instruments < 1 || options.instruments > kMaxInstruments) {
            result.error = QStringLiteral("--instruments must be 1-100000");
            return result;
        }
    }
    {
        // The braces give this block its own ok flag. The default of 20 goes through the same
        // 0-100000 check.
        bool ok = false;
        options.quoteUpdatesPerSecond = parser.value(quoteRate).toInt(&ok, 10);
        if (!ok || options.quoteUpdatesPerSecond < 0 || options.quoteUpdatesPerSecond > 100000) {
            result.error = QStringLiteral("--quote-updates-per-second must be 0-100000");
            return result;
        }
    }
    const QString dayFormName = parser.value(dayForm).toLower();
    if (dayFormName == QLatin1String("binary")) {
        options.dayForm = DayLoadForm::Binary;
    } else if (dayFormName == QLatin1String("letter")) {
        options.dayForm = DayLoadForm::Letter;
    } else if (dayFormName == QLatin1String("tagged")) {
        options.dayForm = DayLoadForm::Tagged;
    } else {
        result.error = QStringLiteral("--day-form must be binary, letter or tagged");
        return result;
    }
    // No lowercasing or number parsing here: only the exact texts "0" and "1" pass, so " 1" or
    // "01" are rejected.
    const QString trendFormName = parser.value(trendForm);
    if (trendFormName == QLatin1String("0") || trendFormName == QLatin1String("1")) {
        options.trendForm = trendFormName.toInt();
    } else {
        result.error = QStringLiteral("--trend-form must be 0 or 1");
        return result;
    }
    // Older day bars in two forms, matched case-insensitively.
    const QString historyName = parser.value(dayHistory).toLower();
    if (historyName == QLatin1String("tagged")) {
        options.dayHistory = DayHistoryForm::Tagged;
    } else if (historyName == QLatin1String("comma")) {
        options.dayHistory = DayHistoryForm::Comma;
    } else {
        result.error = QStringLiteral("--day-history must be tagged or comma");
        return result;
    }
    // Three ways a new trading day reaches a binary-form day series; any other name is an error.
    const QString newDayName = parser.value(newDay).toLower();
    if (newDayName == QLatin1String("insert")) {
        options.newDay = NewDayForm::Insert;
    } else if (newDayName == QLatin1String("shift")) {
        options.newDay = NewDayForm::Shift;
    } else if (newDayName == QLatin1String("alternate")) {
        options.newDay = NewDayForm::Alternate;
    } else {
        result.error = QStringLiteral("--new-day must be insert, shift or alternate");
        return result;
    }
    // Only checked when given, so secondMinutePeriod keeps its default otherwise. The accepted
    // range is 1-60 minutes.
    if (parser.isSet(secondMinutePeriod)) {
        bool ok = false;
        options.secondMinutePeriod = parser.value(secondMinutePeriod).toInt(&ok, 10);
        if (!ok || options.secondMinutePeriod < 1 || options.secondMinutePeriod > 60) {
            result.error = QStringLiteral("--second-minute-period must be 1-60");
            return result;
        }
    }

    if (parser.isSet(accountsFile)) {
        QFile file(parser.value(accountsFile));
        // An unreadable file is an error rather than being treated as no accounts.
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot read --accounts file: ") + file.errorString();
            return result;
        }
        // The size is checked before reading. The read is also capped at the same limit, so a file
        // that grows after the check still yields at most 1 MiB.
        if (file.size() > kMaxAccountsFileBytes) {
            result.error = QStringLiteral("--accounts file is larger than 1 MB");
            return result;
        }
        QString why;
        auto accounts = parseAccountsFile(file.read(kMaxAccountsFileBytes), why);
        if (!accounts) {
            result.error = QStringLiteral("--accounts file, ") + why;
            return result;
        }
        options.accounts = std::move(*accounts);
        // The user-data file defaults to the accounts path plus ".userdata", for example
        // accounts.txt gives accounts.txt.userdata.
        options.userDataFile = parser.value(accountsFile) + QStringLiteral(".userdata");
    }
    // Tested after the accounts file, so an explicit --user-data always overrides that default,
    // whatever the order of the options on the command line.
    if (parser.isSet(userData))
        options.userDataFile = parser.value(userData);
    // --account values are appended after the file's accounts. Each value is split at its first
    // colon, so "bob:a:b" gives the name "bob" and the password "a:b".
    for (const QString& value : parser.values(account)) {
        const qsizetype colon = value.indexOf(u':');
        const Account entry{value.left(colon), colon < 0 ? QByteArray() : value.mid(colon + 1).toUtf8()};
        // why starts with the missing-colon message. When there is no colon, the || stops before
        // validAccount runs, and that text is reported.
        QString why = QStringLiteral("needs name:password");
        if (colon < 0 || !validAccount(entry, why)) {
            result.error = QStringLiteral("--account: ") + why;
            return result;
        }
        options.accounts.push_back(entry);
    }
    // demo:demo is added only when neither --accounts nor --account supplies anything. An accounts
    // file holding only comments leaves the list empty.
    if (!parser.isSet(accountsFile) && options.accounts.empty())
        options.accounts.push_back(Account{QStringLiteral("demo"), QByteArrayLiteral("demo")});

    // Pairs each link-key option with the byte it sets, so one loop can check all three. Options
    // not given leave the linkKey defaults unchanged.
    const std::pair<const QCommandLineOption*, uint8_t*> keyParts[] = {
        {&linkAddend, &options.linkKey.addend},
        {&linkMaskUp, &options.linkKey.maskUp},
        {&linkMaskDown, &options.linkKey.maskDown},
    };
    for (const auto& [option, target] : keyParts) {
        if (!parser.isSet(*option))
            continue;
        const auto value = byteOption(parser.value(*option));
        if (!value) {
            // Each of these options has one name, so names().first() gives the long name, as in
            // "--link-mask-up must be 0-255".
            result.error = QStringLiteral("--%1 must be 0-255").arg(option->names().first());
            return result;
        }
        *target = *value;
    }

    if (parser.isSet(redirectTo)) {
        // allowZero is false here, so --redirect-to 0 is rejected.
        options.redirectTo = portOption(parser.value(redirectTo), false);
        if (!options.redirectTo) {
            result.error = QStringLiteral("invalid --redirect-to port");
            return result;
        }
    }
    // A value that does not parse names its option in the error.
    const auto take = [&result](const auto& parsed, auto& target, QLatin1StringView option) {
        if (!parsed) {
            result.error = QStringLiteral("invalid --") + option;
            return false;
        }
        target = *parsed;
        return true;
    };
    // The || chain stops at the first failure, so the options are checked in this order and only
    // the first bad one is reported. Unset ports default to "0" and unset faults to "none".
    if (!take(portOption(parser.value(rankingPort), true), options.rankingPort, QLatin1StringView("ranking-port"))
        || !take(rankingFaultNamed(parser.value(rankingFault)), options.rankingFault,
                 QLatin1StringView("ranking-fault"))
        || !take(portOption(parser.value(chatPort), true), options.chatPort, QLatin1StringView("chat-port"))
        || !take(chatFaultNamed(parser.value(chatFault)), options.chatFault, QLatin1StringView("chat-fault")))
        return result;
    // Options with no default give an empty string when not set, so an empty logFile or dumpDir
    // means that output is off.
    options.logFile = parser.value(log);
    options.dumpDir = parser.value(dumpDir);
    // The remaining fault and behaviour switches are plain flags and cannot fail.
    options.afterHours = parser.isSet(afterHours);
    options.refuseLogin = parser.isSet(refuseLogin);
    options.silentAfterLogin = parser.isSet(silentAfterLogin);
    options.silent = parser.isSet(silent);
    options.garbageBeforeFrames = parser.isSet(garbage);
    options.splitFrames = parser.isSet(split);
    options.corruptPayloadOnce = parser.isSet(corrupt);
    options.exitAfterLogin = parser.isSet(exitAfterLogin);
    // Reached only when every check above passed, so error stays empty and options is set.
    result.options = std::move(options);
    return result;
}

} // namespace qdx
