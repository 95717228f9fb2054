#pragma once
// The demo server's command line: where it listens, whom it lets in, how it
// speaks, and the scripted faults end-to-end tests ask for.
#include "core/codec/scramble_keys.h"
#include "feed_forms.h"
#include "core/link/reply_payload.h"
#include "stock_table_replies.h"
#include "core/text/code_page.h"
#include "chat_fault.h"
#include "ranking_fault.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qdx {

inline constexpr quint16 kDefaultServerPort = 18543;

struct Account {
    QString name;
    QByteArray password;
};

struct ServerOptions {
    quint16 port = kDefaultServerPort;        // 0 picks a free port
    quint16 httpPort = 0;                     // web pages; 0 picks a free port
    quint16 rankingPort = 0;                  // the strategy ranking service; 0 picks a free port
    RankingFault rankingFault = RankingFault::None;
    quint16 chatPort = 0;                     // the chat server; 0 picks a free port
    ChatFault chatFault = ChatFault::None;
    bool taiwan = false;                      // texts in Big5, else GB2312
    std::vector<Account> accounts;            // demo/demo when none are given
    QString userDataFile;                     // condition slots and alarms per account; empty: memory only
    PayloadCompression compression = PayloadCompression::Lzo;
    LinkScrambleKey linkKey = kDemoScrambleKeys.link;
    QString logFile;                          // empty: stdout only
    QString dumpDir;                          // tests: every payload sent, one file each
    quint32 seed = 1;                         // names the instrument universe and its lists
    StockTableForm stockTable = StockTableForm::Long;
    bool emptyLists = false;                  // lists well formed but without records
    bool webPages = true;                     // the key table names the web pages

    bool popups = false;                      // pop-up texts after a login
    int popupIntervalSeconds = 30;            // then again this often; 0: once

    // The simulated market's clock: exchange-local seconds since 1970 at
    // start (nothing: the wall clock), and simulated seconds per real second.
    std::optional<qint64> clockStart;
    qint64 clockSpeed = 1;
    int instruments = 0;                      // universe size; 0: as built from the seed
    DayLoadForm dayForm = DayLoadForm::Binary;
    DayHistoryForm dayHistory = DayHistoryForm::Tagged;
    NewDayForm newDay = NewDayForm::Alternate;
    int secondMinutePeriod = 20;              // minute requests of this period go to the second page, as the terminal's default second page
    int quoteUpdatesPerSecond = 20;           // tagged quote update records per session with a board
    int trendForm = 1;                        // reply 13: 0 time and trend, 1 with dragon and phoenix

    bool afterHours = false;                  // login answer says "after hours"
    bool refuseLogin = false;
    std::optional<quint16> redirectTo;        // first connection only
    bool silentAfterLogin = false;
    bool silent = false;
    bool garbageBeforeFrames = false;
    bool splitFrames = false;
    bool corruptPayloadOnce = false;
    bool exitAfterLogin = false;

    CodePage codePage() const { return taiwan ? CodePage::Big5 : CodePage::Gb2312; }
};

struct ServerOptionsResult {
    std::optional<ServerOptions> options;   // set when the command line is valid
    QString error;                          // otherwise why not
    bool helpRequested = false;
    bool versionRequested = false;
    QString helpText;
};

// arguments[0] is the program name, as in QCoreApplication::arguments().
ServerOptionsResult parseServerOptions(const QStringList& arguments);

// One account per line, "name password"; blank lines and lines starting
// with '#' are skipped. Nothing, with a reason, when a line is malformed.
std::optional<std::vector<Account>> parseAccountsFile(const QByteArray& contents, QString& error);

} // namespace qdx
