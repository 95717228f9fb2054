// The demo server's instrument universe and lists, seen the way the terminal
// sees them: log in over loopback, send the list requests a terminal sends
// after a login, collect every reply and check the stock table (parts,
// counts, keys, names, order), the stock states, and the shape of every
// list payload and that its codes are in the table, but for the few unknown
// codes each list carries on purpose.
#include "demo_server_client.h"

#include <QHash>
#include <QSet>

#include <memory>

using namespace qdx;
using namespace qdx::e2e;

namespace {

struct TableRecord {
    int kind = 0;
    int market = 0;
    int classNo = 0;
    int decimals = 0;
    QByteArray rawCode;   // long form only
    QByteArray code;      // the terminal's key: China prefix byte and raw code; Taiwan raw code
    QByteArray name;
};

struct StockTable {
    uint8_t type = 0;
    int total = -1;
    int parts = 0;
    QList<TableRecord> records;
    QString error;        // empty when every part and record is well formed

    const TableRecord* find(const QByteArray& code) const
    {
        for (const TableRecord& r : records) {
            if (r.code == code)
                return &r;
        }
        return nullptr;
    }
};

// What the terminal sends after an accepted login, in its order.
QList<std::pair<uint8_t, QByteArray>> listRequests(CodePage page)
{
    const bool big5 = page == CodePage::Big5;
    return {
        {27, "RB AllStock"},
        {32, "RB Request BS;"},
        {32, "RB Request Synthesis;"},
        {33, "RB Request futures index;"},
        {34, "RB Request gain money list;"},
        {35, "RB Request gain percent list;"},
        {31, "RB Request realtime energy;"},
        {36, "RB Request select stock " + (big5 ? qdx::e2e::big5("盤後") : gb("盘后")) + ';'},
        {36, "RB Request select stock " + (big5 ? qdx::e2e::big5("即時") : gb("即时")) + ';'},
    };
}

// Logs in, asks for every list and waits for the heartbeat that answers
// the keep-alive sent last: the server answers in order, so everything
// else has arrived by then.
bool loginAndCollect(Client& client, CodePage page)
{
    if (!client.connected())
        return false;
    client.send(24, "RBSdemo,demo");
    for (const auto& [command, text] : listRequests(page))
        client.send(command, text);
    client.send(29, "3.0292;FuturesEdition;");
    return QTest::qWaitFor([&client] { return client.count(5) == 1; }, kTimeoutMs);
}

QList<QByteArray> payloadsOf(const Client& client, uint8_t type)
{
    QList<QByteArray> out;
    for (const Reply& r : client.replies()) {
        if (r.type == type)
            out << r.payload.value_or(QByteArray("<not expanded>"));
    }
    return out;
}

// Sub-type 200 payloads of one sub-type, without their "n;" head.
QList<QByteArray> subTyped(const Client& client, int subType)
{
    QList<QByteArray> out;
    const QByteArray head = QByteArray::number(subType) + ';';
    for (const QByteArray& payload : payloadsOf(client, 200)) {
        if (payload.startsWith(head))
            out << payload.mid(head.size());
    }
    return out;
}

// Records of a list text: every record ends with ';'. Nothing when the
// text does not end with one (a record without its terminator).
std::optional<QList<QByteArray>> records(const QByteArray& text)
{
    if (text.isEmpty())
        return QList<QByteArray>{};
    if (!text.endsWith(';'))
        return std::nullopt;
    QList<QByteArray> out = text.chopped(1).split(';');
    return out;
}

bool validName(const QByteArray& name, CodePage page)
{
    return name.size() >= 2 && name.size() <= 31 && !name.contains('?') && !name.contains(',')
           && !name.contains('.') && !name.contains(';')
           && !decodeCodePage(name, page).contains(QChar::ReplacementCharacter);
}

bool validRawCode(const QByteArray& raw)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9A-Za-z]{2,8}$"));
    return shape.match(QString::fromLatin1(raw)).hasMatch();
}

int prefixBase(int kind)
{
    switch (kind) {
    case 1: return '0';
    case 2: return 'P';
    case 3: return 'p';
    case 4: return 0x90;
    case 5: return 0x94;
    case 176: return 0xB0;
    default: return -1;
    }
}

// Markets each kind may use (China sub-markets; Taiwan categories).
bool validMarket(int kind, int market)
{
    switch (kind) {
    case 1: case 2: case 3: return market >= 0 && market <= 7;
    case 4: case 5: return market >= 0 && market <= 3;
    case 176: return market >= 0 && market <= 2;
    case 96: case 128: return market >= 1 && market <= 20;
    case 160: case 168: return market >= 0 && market <= 1;
    default: return false;
    }
}

// Parses the stock table from whichever form the replies carry.
StockTable parseStockTable(const Client& client, bool taiwan)
{
    StockTable table;
    const auto fail = [&table](const QString& why) {
        if (table.error.isEmpty())
            table.error = why;
    };
    QList<QByteArray> parts;
    for (const uint8_t type : {uint8_t(238), uint8_t(237), uint8_t(3)}) {
        parts = payloadsOf(client, type);
        if (!parts.isEmpty()) {
            table.type = type;
            break;
        }
    }
    if (parts.isEmpty()) {
        fail("no stock table");
        return table;
    }
    const CodePage page = taiwan ? CodePage::Big5 : CodePage::Gb2312;
    const auto record = [&](const QList<QByteArray>& f, bool longForm) {
        TableRecord r;
        bool ok[3] = {};
        if (longForm) {
            r.kind = f[0].toInt(&ok[0]);
            r.market = f[1].toInt(&ok[1]);
            r.classNo = f[2].toInt();
            r.decimals = f[3].toInt(&ok[2]);
            r.rawCode = f[4];
            r.name = f[5];
            if (!validRawCode(r.rawCode))
                fail("raw code " + QString::fromLatin1(r.rawCode.toHex()));
            r.code = taiwan ? r.rawCode : QByteArray(1, char(prefixBase(r.kind) + r.market)) + r.rawCode;
            if (!taiwan && prefixBase(r.kind) < 0)
                fail(QStringLiteral("kind %1 in China").arg(r.kind));
        } else {
            r.code = f[0];
            r.name = f[1];
            r.kind = f[2].toInt(&ok[0]);
            r.market = f[3].toInt(&ok[1]);
            r.decimals = f[4].toInt(&ok[2]);
        }
        if (!ok[0] || !ok[1] || !ok[2] || !validMarket(r.kind, r.market) || r.decimals < 0 || r.decimals > 8)
            fail("fields of " + QString::fromLatin1(f.join(',').toHex()));
        if (!validName(r.name, page))
            fail("name " + QString::fromLatin1(r.name.toHex()));
        if (r.code.size() < 3 || r.code.size() > 9)
            fail("code length " + QString::fromLatin1(r.code.toHex()));
        const QList<int> kinds = taiwan ? QList<int>{96, 128, 160, 168, 176} : QList<int>{1, 2, 3, 4, 5, 176};
        if (!kinds.contains(r.kind))
            fail(QStringLiteral("kind %1").arg(r.kind));
        table.records << r;
    };

    if (table.type == 3) {
        if (parts.size() != 1 || !parts[0].endsWith('.'))
            fail("legacy table not one reply of '.'-ended records");
        for (const QByteArray& text : parts[0].chopped(1).split('.')) {
            const QList<QByteArray> f = text.split(',');
            f.size() == 5 ? record(f, false) : fail("legacy record " + QString::fromLatin1(text.toHex()));
        }
        table.total = static_cast<int>(table.records.size());
        table.parts = 1;
        return table;
    }
    const bool longForm = table.type == 238;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const QByteArray& part = parts[index];
        const QList<QByteArray> head = part.split(',');
        if (head.size() < 4) {
            fail("part without a header");
            continue;
        }
        const int total = head[0].toInt(), count = head[1].toInt(), at = head[2].toInt();
        if (index == 0) {
            table.total = total;
            table.parts = count;
        }
        if (total != table.total || count != table.parts || at != index)
            fail(QStringLiteral("part %1 says %2,%3,%4").arg(index).arg(total).arg(count).arg(at));
        const qsizetype bodyStart = head[0].size() + head[1].size() + head[2].size() + 3;
        const QByteArray body = part.mid(bodyStart);
        if (body.endsWith(longForm ? '.' : '\x01'))
            fail("separator after the last record");
        for (const QByteArray& text : body.split(longForm ? '.' : '\x01')) {
            const QList<QByteArray> f = text.split(',');
            if (f.size() != (longForm ? 6 : 5))
                fail("record " + QString::fromLatin1(text.toHex()));
            else
                record(f, longForm);
        }
    }
    if (table.parts != parts.size())
        fail(QStringLiteral("%1 parts announced, %2 arrived").arg(table.parts).arg(parts.size()));
    return table;
}

// The number of records the server says its universe has.
int loggedRecordCount(const ServerProcess& server)
{
    static const QRegularExpression line(QStringLiteral("^STOCKTABLE \\d+ type=\\d+ parts=\\d+ records=(\\d+)$"),
                                         QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(server.output()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Codes not in the table, among codes.
int unknownCodes(const StockTable& table, const QList<QByteArray>& codes)
{
    QSet<QByteArray> keys;
    for (const TableRecord& r : table.records)
        keys.insert(r.code);
    return static_cast<int>(std::count_if(codes.begin(), codes.end(),
                                          [&keys](const QByteArray& c) { return !keys.contains(c); }));
}

struct Started {
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Client> client;
};

// A server with these arguments and a client that has logged in and
// collected the answers to every list request.
Started startAndCollect(const QStringList& args, CodePage page)
{
    Started s;
    s.server = std::make_unique<ServerProcess>(args);
    if (!QTest::qWaitFor([&s] { return s.server->port() != 0; }, kTimeoutMs))
        return s;
    s.client = std::make_unique<Client>(s.server->port());
    if (!loginAndCollect(*s.client, page))
        s.client.reset();
    return s;
}

} // namespace

class DemoServerListsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loginGetsTableStatesAndLists_data()
    {
        QTest::addColumn<bool>("taiwan");
        QTest::newRow("china") << false;
        QTest::newRow("taiwan") << true;
    }

    void loginGetsTableStatesAndLists()
    {
        QFETCH(bool, taiwan);
        const CodePage page = taiwan ? CodePage::Big5 : CodePage::Gb2312;
        Started s = startAndCollect(taiwan ? QStringList{"--region", "taiwan"} : QStringList{}, page);
        QVERIFY(s.client);
        const Client& client = *s.client;
        QVERIFY2(!s.server->output().contains("ERROR"), s.server->output().constData());
        for (const Reply& r : client.replies())
            QVERIFY2(r.payload, QByteArray::number(r.type).constData());

        // The table: several consistent parts, one record per instrument,
        // unique keys, and in China already in the order the terminal sorts
        // it into (grouped by prefix byte, each group sorted).
        const StockTable table = parseStockTable(client, taiwan);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QCOMPARE(table.type, uint8_t(238));
        QVERIFY(table.parts >= 2);
        QCOMPARE(table.total, static_cast<int>(table.records.size()));
        QCOMPARE(table.total, loggedRecordCount(*s.server));
        QVERIFY(table.total >= (taiwan ? 1900 : 3800));
        QSet<QByteArray> keys;
        for (const TableRecord& r : table.records)
            keys.insert(r.code);
        QCOMPARE(keys.size(), table.records.size());
        // No key is the beginning of another: the terminal's code lookup
        // matches 3-7 characters as a prefix and would pick the wrong one.
        QList<QByteArray> sortedKeys = keys.values();
        std::sort(sortedKeys.begin(), sortedKeys.end());
        for (qsizetype i = 1; i < sortedKeys.size(); ++i)
            QVERIFY2(!sortedKeys[i].startsWith(sortedKeys[i - 1]), sortedKeys[i].toHex().constData());
        QSet<int> kinds;
        for (qsizetype i = 0; i < table.records.size(); ++i) {
            kinds.insert(table.records[i].kind);
            if (!taiwan && i > 0)
                QVERIFY2(table.records[i - 1].code < table.records[i].code, table.records[i].code.toHex().constData());
        }
        QCOMPARE(kinds, taiwan ? (QSet<int>{96, 128, 160, 168, 176}) : (QSet<int>{1, 2, 3, 4, 5, 176}));
        QVERIFY(std::any_of(table.records.begin(), table.records.end(),
                            [](const TableRecord& r) { return r.name.size() < 8; }));   // padded by the terminal
        // China shares carry industry classes; in Taiwan only the ten shares
        // of the showcase class do.
        const auto classed = std::count_if(table.records.begin(), table.records.end(),
                                           [](const TableRecord& r) { return r.classNo > 0; });
        if (taiwan)
            QCOMPARE(classed, 10);
        else
            QVERIFY(classed > 10);

        // The configuration's class list has a line for every class number.
        QByteArray classes;
        for (const QByteArray& p : payloadsOf(client, 253)) {
            if (p.startsWith("4;"))
                classes = p;
        }
        const int classCount = static_cast<int>(classes.mid(classes.indexOf(":;") + 2).count(';'));
        for (const TableRecord& r : table.records)
            QVERIFY(r.classNo <= classCount);

        // Watch lists: the version, then groups "index,name,code,...;".
        const QByteArray login = payloadsOf(client, 0).value(0);
        const QByteArray section = login.mid(login.indexOf(';') + 1);
        const qsizetype versionEnd = section.indexOf(';');
        QCOMPARE(section.left(versionEnd), QByteArray("3.0292"));
        const auto groups = records(section.mid(versionEnd + 1));
        QVERIFY(groups && groups->size() >= 2 && groups->size() <= 10);
        QList<QByteArray> watched;
        for (qsizetype g = 0; g < groups->size(); ++g) {
            const QList<QByteArray> f = groups->at(g).split(',');
            QCOMPARE(f[0].toInt(), int(g));
            QVERIFY(validName(f[1], page));
            QVERIFY(f.size() >= 3 && f.size() <= 22);
            watched << f.mid(2);
        }
        QCOMPARE(unknownCodes(table, watched), 1);

        // Stock states: a state character ('0'-'9', ':', '<', '=') then a
        // code, for a few hundred stocks and a few unknown codes.
        const QByteArray statesText = payloadsOf(client, 254).value(0);
        QVERIFY(statesText.size() > 1000);
        const auto states = records(statesText);
        QVERIFY(states && states->size() >= 200);
        QList<QByteArray> stateCodes;
        for (const QByteArray& item : *states) {
            QVERIFY(item.size() >= 4);
            QVERIFY(item[0] >= '0' && item[0] <= '=' && item[0] != ';');
            stateCodes << item.mid(1);
        }
        const int unknownStates = unknownCodes(table, stateCodes);
        QVERIFY(unknownStates >= 2 && unknownStates <= 3);

        // Record lists: fields per record, which field is the code, and how
        // many records at least. Each names one or two unknown codes (the
        // day energy list's heading line is not a code either).
        struct Shape { uint8_t type; int fields; int codeField; int minRecords; };
        const Shape shapes[] = {
            {4, 8, 0, 61}, {7, 8, 0, 60}, {8, 7, 1, 25}, {10, 4, 0, 100}, {11, 4, 0, 100}, {27, 1, 0, 5}};
        for (const Shape& shape : shapes) {
            const QByteArray where = "reply " + QByteArray::number(shape.type);
            const QList<QByteArray> payloads = payloadsOf(client, shape.type);
            QVERIFY2(payloads.size() == 1, where.constData());
            const auto list = records(payloads[0]);
            QVERIFY2(list && list->size() >= shape.minRecords, where.constData());
            QList<QByteArray> codes;
            for (const QByteArray& record : *list) {
                const QList<QByteArray> f = record.split(',');
                QVERIFY2(f.size() == shape.fields, (where + ": " + record.toHex()).constData());
                codes << f[shape.codeField];
            }
            const int unknown = unknownCodes(table, codes);
            QVERIFY2(unknown >= 1 && unknown <= 2, where.constData());
        }
        const auto buySell = records(payloadsOf(client, 8)[0]);
        QVERIFY(std::any_of(buySell->begin(), buySell->end(), [](const QByteArray& r) { return r.split(',')[0].toInt() > 0; }));
        QVERIFY(std::any_of(buySell->begin(), buySell->end(), [](const QByteArray& r) { return r.split(',')[0].toInt() <= 0; }));
        if (!taiwan) {
            // A Shanghai B share, whose prices are in thousandths.
            QVERIFY(std::any_of(buySell->begin(), buySell->end(),
                                [](const QByteArray& r) { return r.split(',')[1].startsWith('2'); }));
        }
        const auto realEnergy = records(payloadsOf(client, 7)[0]);
        QCOMPARE(std::count_if(realEnergy->begin(), realEnergy->end(),
                               [](const QByteArray& r) { return r.split(',')[3].startsWith('-'); }),
                 30);

        // Selected stocks: after hours, then real time, as asked.
        const QList<QByteArray> selected = payloadsOf(client, 15);
        QCOMPARE(selected.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const qsizetype headerEnd = selected[i].indexOf(';');
            QCOMPARE(selected[i].left(headerEnd).contains("REAL"), i == 1);
            const auto list = records(selected[i].mid(headerEnd + 1));
            QVERIFY(list && list->size() >= 10);
            QList<QByteArray> codes;
            for (const QByteArray& record : *list) {
                const QList<QByteArray> f = record.split(',');
                QCOMPARE(f.size(), 2);
                QVERIFY(f[1].toInt() >= 1 && f[1].toInt() <= 4);
                codes << f[0];
            }
            QCOMPARE(unknownCodes(table, codes), 1);
        }

        // Pick lists: eleven ':'-separated sections with their record shapes.
        const QList<QByteArray> sections = payloadsOf(client, 22).value(0).split(':');
        QCOMPARE(sections.size(), 11);
        const int sectionFields[] = {3, 1, 1, 1, 1, 3, 3, 3, 3, 1, 1};
        QList<QByteArray> pickCodes;
        for (int i = 0; i < 11; ++i) {
            const auto list = records(sections[i]);
            QVERIFY(list && !list->isEmpty());
            for (const QByteArray& record : *list) {
                QCOMPARE(record.split(',').size(), sectionFields[i]);
                pickCodes << record.split(',')[0];
            }
        }
        QCOMPARE(unknownCodes(table, pickCodes), 2);

        // User pick lists 19 down to 0 (the terminal shows the last): a
        // header with its column titles, then one value per title.
        const QList<QByteArray> userLists = payloadsOf(client, 26);
        QCOMPARE(userLists.size(), 20);
        for (int number = 0; number < 20; ++number) {
            const auto list = records(userLists[19 - number]);
            QVERIFY(list && list->size() >= 2);
            const QList<QByteArray> header = list->front().split(',');
            QCOMPARE(header[0].toInt(), number);
            QVERIFY(header.size() >= 3);
            QList<QByteArray> codes;
            for (qsizetype i = 1; i < list->size(); ++i) {
                QCOMPARE(list->at(i).split(',').size(), header.size() - 1);
                codes << list->at(i).split(',')[0];
            }
            QCOMPARE(unknownCodes(table, codes), 1);
        }

        // Rolling messages with colour tags.
        const QList<QByteArray> rolling = payloadsOf(client, 104);
        QCOMPARE(rolling.size(), 2);
        QVERIFY(rolling[0].startsWith("0;</C0000FF/>"));
        QVERIFY(rolling[1].startsWith("1;</C"));

        // Common stock lists: "count,key,title;" then count "kind,raw;"
        // members, resolved by kind and raw code.
        // Two titles share a key, and one list comes twice.
        const QList<QByteArray> common = subTyped(client, 2);
        QCOMPARE(common.size(), 5);
        QCOMPARE(common[4], common[2]);
        QCOMPARE(common[3].split(';')[0].split(',')[1], common[2].split(';')[0].split(',')[1]);
        QVERIFY(common[3].split(';')[0] != common[2].split(';')[0]);
        for (const QByteArray& text : common) {
            const auto list = records(text);
            QVERIFY(list && list->size() >= 2);
            const QList<QByteArray> header = list->front().split(',');
            QCOMPARE(header.size(), 3);
            QCOMPARE(header[0].toInt(), list->size() - 1);
            QVERIFY(header[1].size() < 32 && header[2].size() < 64);
            int missing = 0;
            for (qsizetype i = 1; i < list->size(); ++i) {
                const QList<QByteArray> f = list->at(i).split(',');
                QCOMPARE(f.size(), 2);
                missing += std::none_of(table.records.begin(), table.records.end(), [&f](const TableRecord& r) {
                    return r.kind == f[0].toInt() && r.rawCode == f[1];
                });
            }
            QCOMPARE(missing, 1);
        }

        if (!taiwan) {
            // Class lists: twenty "board,marker,sign,code,...;" records.
            const auto classLists = records(payloadsOf(client, 30).value(0));
            QVERIFY(classLists && classLists->size() == 20);
            QList<QByteArray> codes;
            for (const QByteArray& record : *classLists) {
                const QList<QByteArray> f = record.split(',');
                QVERIFY(f.size() >= 4 && f.size() <= 103);
                QVERIFY(f[0].toInt() >= 1 && f[0].toInt() <= 4);
                QVERIFY(f[1] == "'" || f[1] == "&" || f[1] == "g");
                codes << f.mid(3);
            }
            QCOMPARE(unknownCodes(table, codes), 1);
            // Spot market names and exchanges: "number,name" records.
            QCOMPARE(subTyped(client, 3).value(0).split(';').size(), 3);
            const QList<QByteArray> exchanges = subTyped(client, 6).value(0).split(';');
            QCOMPARE(exchanges.size(), 4);
            for (const QByteArray& exchange : exchanges) {
                const QByteArray number = exchange.split(',')[0];
                QVERIFY(std::any_of(table.records.begin(), table.records.end(), [&number](const TableRecord& r) {
                    return r.kind == 4 && r.rawCode.startsWith(number);
                }));
            }
            QCOMPARE(client.count(23) + client.count(24) + client.count(25), 0);
        } else {
            QCOMPARE(client.count(30), 0);
            // Futures tables: the synthesis table, then each contract's
            // table and history; contracts are in the stock table.
            const auto rows = [](const QByteArray& text, int fields) {
                const qsizetype countEnd = text.indexOf(';');
                const auto list = records(text.mid(countEnd + 1));
                if (!list || list->size() != text.left(countEnd).toInt() || list->size() < 2)
                    return false;
                return std::all_of(list->begin(), list->end(),
                                   [fields](const QByteArray& r) { return r.split(',').size() == fields; })
                       && list->back().startsWith("-1,");
            };
            QVERIFY(rows(payloadsOf(client, 23).value(0), 13));
            QVERIFY(payloadsOf(client, 23).value(0).startsWith("10;"));
            const QList<QByteArray> contracts = payloadsOf(client, 24);
            const QList<QByteArray> histories = payloadsOf(client, 25);
            QCOMPARE(contracts.size(), 4);
            QCOMPARE(histories.size(), 4);
            const QByteArray names[] = {"A001", "A004", "A007", "B001"};
            for (int i = 0; i < 4; ++i) {
                QVERIFY(table.find(names[i]));
                QVERIFY(contracts[i].startsWith(names[i] + ';'));
                QVERIFY(rows(contracts[i].mid(5), 14));
                const QList<QByteArray> head = histories[i].split(';');
                QCOMPARE(head[0], names[i]);
                const auto grid = records(histories[i].mid(head[0].size() + head[1].size() + head[2].size() + 3));
                QVERIFY(grid && grid->size() == head[2].toInt());
                QVERIFY(grid->front().contains(qdx::e2e::big5("新倉量")));
                for (const QByteArray& row : *grid)
                    QCOMPARE(row.split(',').size(), head[1].toInt());
            }
        }
    }

    void tableFormsAgreeAndSeedsAreDeterministic()
    {
        // Every form of the same seed carries the same instruments; the same
        // seed gives the same bytes, another seed another universe.
        QHash<QString, StockTable> tables;
        QHash<QString, QByteArray> firstParts;
        const std::pair<const char*, QStringList> runs[] = {
            {"long", {"--seed", "7"}},
            {"long again", {"--seed", "7", "--stock-table", "long"}},
            {"short", {"--seed", "7", "--stock-table", "short"}},
            {"legacy", {"--seed", "7", "--stock-table", "legacy", "--compression", "zlib"}},
            {"other seed", {"--seed", "8"}},
        };
        for (const auto& [name, args] : runs) {
            Started s = startAndCollect(args, CodePage::Gb2312);
            QVERIFY2(s.client, name);
            tables.insert(name, parseStockTable(*s.client, false));
            QVERIFY2(tables[name].error.isEmpty(), qPrintable(tables[name].error));
            firstParts.insert(name, s.client->replies().empty() ? QByteArray()
                                                                 : payloadsOf(*s.client, tables[name].type).value(0));
            // The states follow every form of the table.
            QVERIFY(!payloadsOf(*s.client, 254).value(0).isEmpty());
        }
        QCOMPARE(tables["short"].type, uint8_t(237));
        QVERIFY(tables["short"].parts >= 2);
        QCOMPARE(tables["legacy"].type, uint8_t(3));
        QCOMPARE(firstParts["long"], firstParts["long again"]);
        const auto same = [](const StockTable& a, const StockTable& b) {
            if (a.records.size() != b.records.size())
                return false;
            for (qsizetype i = 0; i < a.records.size(); ++i) {
                const TableRecord &x = a.records[i], &y = b.records[i];
                if (x.code != y.code || x.name != y.name || x.kind != y.kind || x.market != y.market
                    || x.decimals != y.decimals)
                    return false;
            }
            return true;
        };
        QVERIFY(same(tables["long"], tables["short"]));
        QVERIFY(same(tables["long"], tables["legacy"]));
        QVERIFY(!same(tables["long"], tables["other seed"]));
    }

    void emptyListsAreWellFormedButEmpty()
    {
        Started s = startAndCollect({"--empty-lists"}, CodePage::Gb2312);
        QVERIFY(s.client);
        const Client& client = *s.client;
        for (const Reply& r : client.replies())
            QVERIFY2(r.payload, QByteArray::number(r.type).constData());
        // The table itself is not a list: still complete.
        const StockTable table = parseStockTable(client, false);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QVERIFY(table.total > 0);

        const QByteArray login = payloadsOf(client, 0).value(0);
        QCOMPARE(login.mid(login.indexOf(';') + 1), QByteArray("3.0292;"));
        for (const uint8_t type : {4, 7, 8, 10, 11, 27, 254})
            QVERIFY2(payloadsOf(client, type) == QList<QByteArray>{QByteArray()}, QByteArray::number(type).constData());
        QCOMPARE(payloadsOf(client, 22), QList<QByteArray>{QByteArray(10, ':')});
        for (const QByteArray& selected : payloadsOf(client, 15))
            QVERIFY(selected.endsWith(';') && selected.count(';') == 1);
        for (const QByteArray& userList : payloadsOf(client, 26))
            QCOMPARE(userList.count(';'), 1);
        QCOMPARE(payloadsOf(client, 104), (QList<QByteArray>{"0;", "1;"}));
        const auto classLists = records(payloadsOf(client, 30).value(0));
        QVERIFY(classLists && classLists->size() == 20);
        for (const QByteArray& record : *classLists)
            QCOMPARE(record.split(',').size(), 3);
        for (const QByteArray& common : subTyped(client, 2))
            QVERIFY(common.startsWith("0,") && common.count(';') == 1);
        QCOMPARE(subTyped(client, 3), QList<QByteArray>{QByteArray()});
        QCOMPARE(subTyped(client, 6), QList<QByteArray>{QByteArray()});
    }

    void listsNeedALoginAndFollowTheFirstTableOnly()
    {
        ServerProcess server({});
        QTRY_VERIFY_WITH_TIMEOUT(server.port() != 0, kTimeoutMs);
        Client client(server.port());
        QVERIFY(client.connected());
        client.send(27, "RB AllStock");
        client.send(32, "RB Request BS;");
        client.send(29, "3.0292;");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 1, kTimeoutMs);
        QCOMPARE(client.replies().size(), size_t(1));

        // Logged in: a second table request gets the table and its states
        // again, but the lists pushed after the first table only once.
        client.send(24, "RBSdemo,demo");
        client.send(27, "RB AllStock");
        client.send(27, "RB AllStock");
        client.send(29, "3.0292;");
        QTRY_COMPARE_WITH_TIMEOUT(client.count(5), 2, kTimeoutMs);
        QCOMPARE(client.count(254), 2);
        QCOMPARE(client.count(4), 1);
        QCOMPARE(client.count(26), 20);
        QCOMPARE(client.count(238) % 2, 0);
        QVERIFY(client.count(238) >= 4);
    }
};

QTEST_GUILESS_MAIN(DemoServerListsTest)
#include "demo_server_lists_test.moc"
