/*
 * Builds the terminal's text request frames. Each function assembles an ASCII payload of ';'- and
 * ','-separated fields and passes it, with its command number, to buildTextRequest, which prepends
 * the marker, command and length bytes. The region affects only the select-stock words, which are
 * encoded in its code page. loginListRequests bundles the fixed set of requests that follows a
 * login.
 */
#include "core/link/request_builder.h"

#include "core/link/request_frame.h"
#include "core/text/code_page.h"

namespace qdx {

namespace {

QByteArray text(RequestCommand command, QByteArrayView payload)
{
    // The enum value of the command becomes the frame's command byte.
    return buildTextRequest(static_cast<uint8_t>(command), payload);
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

} // namespace

QByteArray keepAliveRequest(const QString& version, bool futuresSpot)
{
    // toLatin1 turns characters outside Latin-1 into '?'. Version "1.2" gives "1.2;", or
    // "1.2;FuturesEdition;" in the futures-spot edition.
    QByteArray payload = version.toLatin1() + ';';
    if (futuresSpot)
        payload += "FuturesEdition;";
    return text(RequestCommand::KeepAlive, payload);
}

QByteArray loginRequest(const QString& brandCode, bool futuresSpot, const QString& account,
                        const QString& password)
{
    QByteArray payload;
    // Brand "RBS", account "demo", password "pw" gives "RBSdemo,pw" in the futures-spot edition
    // and "RBShdemo,pw" otherwise. An empty brand gives "demo,pw".
    if (!brandCode.isEmpty()) {
        payload = brandCode.toLatin1();
        if (!futuresSpot)
            payload += 'h';
    }
    payload += account.toLatin1() + ',' + password.toUtf8();
    return text(RequestCommand::Login, payload);
}

QByteArray allStockRequest()
{
    return text(RequestCommand::AllStock, "AllStock");
}

QByteArray buySellListRequest()
{
    return text(RequestCommand::BuySellList, "Request BS;");
}

// Shares the BuySellList command with buySellListRequest; only the payload text tells the two
// requests apart.
QByteArray synthesisListRequest()
{
    return text(RequestCommand::BuySellList, "Request Synthesis;");
}

QByteArray futuresIndexRequest()
{
    return text(RequestCommand::FuturesIndex, "Request futures index;");
}

QByteArray gainMoneyListRequest()
{
    return text(RequestCommand::GainMoneyList, "Request gain money list;");
}

QByteArray gainPercentListRequest()
{
    return text(RequestCommand::GainPercentList, "Request gain percent list;");
}

QByteArray realtimeEnergyRequest()
{
    return text(RequestCommand::RealtimeEnergy, "Request realtime energy;");
}

QByteArray selectStockRequest(SelectStockKind kind, Region region)
{
    // The Big5 words and their GB2312 twins.
    QString word;
    // Taiwan gets the traditional forms and every other region the simplified ones. The bytes sent
    // come from encodeCodePage with that region's code page.
    if (region == Region::Taiwan)
        word = QString::fromUtf8(kind == SelectStockKind::AfterHours ? "盤後" : "即時");
    else
        word = QString::fromUtf8(kind == SelectStockKind::AfterHours ? "盘后" : "即时");
    const CodePage page = codePageFor(region);
    return text(RequestCommand::SelectStock,
                "Request select stock " + encodeCodePage(word, page) + ';');
}

QByteArray clearContentRequest(int tag)
{
    return text(RequestCommand::ClearContent, "ClearContent;" + number(tag) + ';');
}

QByteArray dayChartRequest(std::optional<int> kind, QByteArrayView code, int tag)
{
    QByteArray payload;
    // Without a kind, code "2330" and tag 0 give "2330;0;". Kind 1 gives "1,2330;0;".
    if (kind)
        payload = number(*kind) + ',';
    payload += code.toByteArray() + ';' + number(tag) + ';';
    return text(RequestCommand::DayChart, payload);
}

QByteArray minuteChartRequest(QByteArrayView code, int tag, int minutes)
{
    // Code "2330", tag 1 and 5 minutes give "2330;1;5;".
    return text(RequestCommand::MinuteChart,
                code.toByteArray() + ';' + number(tag) + ';' + number(minutes) + ';');
}

QList<QByteArray> loginListRequests(Region region)
{
    // The list is built afresh on each call; only the two selection requests depend on the region.
    return {allStockRequest(),
            buySellListRequest(),
            synthesisListRequest(),
            futuresIndexRequest(),
            gainMoneyListRequest(),
            gainPercentListRequest(),
            realtimeEnergyRequest(),
            selectStockRequest(SelectStockKind::AfterHours, region),
            selectStockRequest(SelectStockKind::Realtime, region)};
}

} // namespace qdx
