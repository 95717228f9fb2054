/*
 * Keeps one instrument's message card: its code, its name, the table's record and fifteen raw
 * texts. apply and loadCache each first bind the card to a code the StockTable knows through
 * takeInstrument. They then clear the texts and fill them from a reply or from the cache file.
 * saveCache writes the same texts in the fixed-size layout that loadCache expects. text and title
 * decode the stored bytes with the region's code page when called, and wrapByDisplayWidth breaks
 * decoded text into screen lines.
 */
#include "core/messages/stock_message_card.h"

#include "core/files/atomic_file.h"
#include "core/files/cache_names.h"
#include "core/market/stock_kind.h"
#include "core/market/stock_table.h"
#include "core/messages/display_width.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace qdx {

namespace {

constexpr qsizetype kMaxCodeBytes = 14;   // a code of 15 or more bytes is refused
constexpr int kMaxColumns = 199;

QString label(const char* traditional, const char* simplified) { return textFor(traditional, simplified); }

} // namespace

QList<StockMessageBand> stockMessageBands()
{
    const QString advice = label("    參考買賣信息：", "    参考买卖信息：");
    const QString longShort = label("        多空狀態：", "        多空状态：");
    const QString strength = label("        強弱狀態：", "        强弱状态：");
    const QString reference = label("          參考價：", "          参考价：");
    const QString longShortPrice = label("      多空決策價：", "      多空决策价：");
    const QString strengthPrice = label("      強弱決策價：", "      强弱决策价：");
    // Text 14 appears in no band; the third, teal band shows texts 7-13.
    return {
        {label("參考解盤", "参考解盘"), false, {{advice, 0}, {longShort, 1}, {strength, 2}}},
        {label("支撐壓力", "支撑压力"),
         false,
         {{reference, 3}, {longShortPrice, 4}, {strengthPrice, 5}, {label("今日早場風險解盤：", "今日早场风险解盘："), 6}}},
        {label("以收盤價預測明日各項解盤", "以收盘价预测明日各项解盘"),
         true,
         {{advice, 7},
          {longShort, 8},
          {strength, 9},
          {reference, 10},
          {longShortPrice, 11},
          {strengthPrice, 12},
          {label("明日早場風險解盤：", "明日早场风险解盘："), 13}}},
    };
}

void StockMessageCard::reset()
{
    for (QByteArray& text : texts_)
        text.clear();
}

bool StockMessageCard::takeInstrument(QByteArrayView code, const StockTable& table)
{
    const STOCK_NAME* stock = table.FindStockByExactCode(code);
    if (!stock)
        return false;
    code_ = code.toByteArray();
    stock_ = *stock;
    name_ = stock->nameBytes().toByteArray();
    return true;
}

bool StockMessageCard::apply(QByteArrayView payload, QByteArrayView expectedCode, const StockTable& table)
{
    const qsizetype end = payload.indexOf(';');
    if (end < 0)
        return false;
    const QByteArrayView code = payload.first(end);
    if (code.isEmpty() || code.size() > kMaxCodeBytes)
        return false;
    if (!expectedCode.isEmpty() && code != expectedCode)
        return false;
    if (!table.FindStockByExactCode(code))
        return false;
    // Every refusal comes before takeInstrument, so a refused reply leaves code, name, record and
    // texts unchanged.
    takeInstrument(code, table);
    QByteArrayView rest = payload.sliced(end + 1);
    const qsizetype nameEnd = rest.indexOf(';');
    reset();
    // A reply that stops after the code keeps the table's name and leaves all texts empty.
    if (nameEnd < 0)
        return true;
    name_ = truncateOnCharBoundary(rest.first(nameEnd), STOCK_NAME::kMaxNameBytes);
    rest = rest.sliced(nameEnd + 1);
    // Texts fill in order while ';'-ended fields remain. Texts missing at the end stay empty from
    // reset, and fields past the fifteenth are ignored.
    for (QByteArray& text : texts_) {
        const qsizetype fieldEnd = rest.indexOf(';');
        if (fieldEnd < 0)
            break;
        text = truncateOnCharBoundary(rest.first(fieldEnd), kStockMessageMaxBytes);
        rest = rest.sliced(fieldEnd + 1);
    }
    return true;
}

QString stockMessageFileName(QByteArrayView code)
{
    QString name;
    for (const char c : code) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            name += QLatin1Char(c);
        else
            name += u'%' + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return name;
}

bool StockMessageCard::saveCache(const QString& workDir) const
{
    const QString path = cachePath(workDir, stockMessageFileName(code_));
    if (path.isEmpty())
        return false;
    // The buffer starts all zero, so each field is NUL-padded. At most 199 of each field's 200
    // bytes are copied; text i starts at byte 8 + 200 × i, and the last one ends at byte 3,008.
    QByteArray bytes(kStockMessageCacheSize, '\0');
    qToLittleEndian<double>(kStockMessageVersion, bytes.data());
    for (int i = 0; i < kStockMessageTexts; ++i) {
        const QByteArray& text = texts_[std::size_t(i)];
        // Texts are held to 199 bytes, so the field always keeps its NUL.
        std::memcpy(bytes.data() + 8 + i * kStockMessageField, text.constData(),
                    std::size_t(std::min(text.size(), kStockMessageMaxBytes)));
    }
    return writeFileAtomically(path, bytes);
}

bool StockMessageCard::loadCache(const QString& workDir, QByteArrayView code, const StockTable& table)
{
    // takeInstrument runs before the file is opened, so a missing or bad file still leaves the
    // card bound to the new code with its texts cleared.
    if (code.isEmpty() || code.size() > kMaxCodeBytes || !takeInstrument(code, table))
        return false;
    reset();
    const QString path = cachePath(workDir, stockMessageFileName(code));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() != kStockMessageCacheSize)
        return false;
    // Reading one byte more than the expected size makes a file that grew after the size check
    // fail the length test.
    const QByteArray bytes = file.read(kStockMessageCacheSize + 1);
    if (bytes.size() != kStockMessageCacheSize)
        return false;
    // The version is compared exactly with the double that saveCache writes.
    if (qFromLittleEndian<double>(bytes.constData()) != kStockMessageVersion)
        return false;
    for (int i = 0; i < kStockMessageTexts; ++i) {
        const char* field = bytes.constData() + 8 + i * kStockMessageField;
        const void* nul = std::memchr(field, 0, std::size_t(kStockMessageMaxBytes));
        // Only the first 199 bytes are searched for the NUL. Without one, those 199 bytes are
        // taken and the 200th byte is ignored.
        const qsizetype length = nul ? static_cast<const char*>(nul) - field : kStockMessageMaxBytes;
        texts_[std::size_t(i)] = truncateOnCharBoundary(QByteArrayView(field, length), kStockMessageMaxBytes);
    }
    return true;
}

QString StockMessageCard::text(int i) const
{
    if (i < 0 || i >= kStockMessageTexts)
        return {};
    return decodeCodePage(texts_[std::size_t(i)], codePageFor(region_));
}

QString StockMessageCard::title() const
{
    const QString name = decodeCodePage(name_, codePageFor(region_));
    if (!stock_)
        return QString::fromLatin1(code_) + u' ' + name;
    // In the China region the code's first byte names the market for MarketLabel and is left out
    // of the code shown after it.
    if (region_ == Region::China && !code_.isEmpty()) {
        const auto prefix = static_cast<uint8_t>(code_[0]);
        return u'(' + MarketLabel(prefix, false).trimmed() + u')' + QString::fromLatin1(code_.sliced(1)) + u' ' + name;
    }
    return u'(' + PrefixLetter(stock_->kind).trimmed() + u')' + QString::fromLatin1(code_) + u' ' + name;
}

QStringList wrapByDisplayWidth(const QString& text, int columns)
{
    columns = std::min(columns, kMaxColumns);
    if (columns < 3 || text.isEmpty())
        return {};
    QStringList lines;
    QString line;
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = displayWidth(c);
        // A character that would overflow the line moves whole to a new line. With columns at
        // least 3, a fresh line always takes it, so no empty line is added. Example at 3 columns:
        // two wide characters give two lines of one character each.
        if (width + w > columns) {
            lines.append(line);
            line.clear();
            width = 0;
        }
        line += QString::fromUcs4(&c, 1);
        width += w;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace qdx
