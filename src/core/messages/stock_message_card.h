#pragma once
// C_STOCK_MSG without its painting: the message card of one instrument.
// The server sends "code;name;t0;...;t14;" (reply 1, routed with tag 3);
// texts 0-13 are shown in three bands under fixed labels, text 14 is kept
// and cached but not shown. Texts stay the raw bytes of the region's code
// page (at most 199 bytes each, cut on a character boundary) and are decoded
// for display. In save-data mode the card is cached in one file per code:
// a double version 1.01 and fifteen 200-byte NUL-terminated fields, 3,008
// bytes in all; a file of any other size or version is ignored.
#include "core/config/region.h"
#include "core/market/stock_name.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qdx {

class StockTable;

inline constexpr int kStockMessageTexts = 15;
inline constexpr int kStockMessageShown = 14;
inline constexpr qsizetype kStockMessageMaxBytes = 199;
inline constexpr qsizetype kStockMessageField = 200;
inline constexpr qsizetype kStockMessageCacheSize = 8 + kStockMessageTexts * kStockMessageField;
inline constexpr double kStockMessageVersion = 1.01;

// One band of the card: its title, its colour and its lines (label + text number).
struct StockMessageLine {
    QString label;
    int text = 0;
};
struct StockMessageBand {
    QString title;
    bool teal = false;   // red otherwise
    QList<StockMessageLine> lines;
};
// The three bands in the current script.
QList<StockMessageBand> stockMessageBands();

class StockMessageCard {
public:
    explicit StockMessageCard(Region region) : region_(region) {}

    // Clears the texts (the page was entered again); the code stays.
    void reset();

    // A reply for the instrument with expectedCode (empty: any). False, and
    // nothing changed, for a reply without ';', a code of 15 or more bytes,
    // another instrument or one the table does not know.
    bool apply(QByteArrayView payload, QByteArrayView expectedCode, const StockTable& table);

    // Save-data mode: writes the cache file of the card's code in workDir.
    bool saveCache(const QString& workDir) const;
    // Offline mode: the cached texts of code; false when the code is unknown
    // (the card unchanged) or the file is missing or of another size or
    // version (the card shows the instrument without texts).
    bool loadCache(const QString& workDir, QByteArrayView code, const StockTable& table);

    bool hasCode() const { return !code_.isEmpty(); }
    const QByteArray& code() const { return code_; }
    const QByteArray& nameBytes() const { return name_; }
    const std::optional<STOCK_NAME>& stock() const { return stock_; }
    const QByteArray& textBytes(int i) const { return texts_[std::size_t(i)]; }
    QString text(int i) const;
    // The title line: "(market)code name", or "code name" without a record.
    QString title() const;

private:
    bool takeInstrument(QByteArrayView code, const StockTable& table);

    Region region_;
    QByteArray code_;
    QByteArray name_;
    std::optional<STOCK_NAME> stock_;
    std::array<QByteArray, kStockMessageTexts> texts_;
};

// The cache file name of a code: bytes outside [A-Za-z0-9_-] written as %XX,
// so a server's code never leaves the work directory or names another file.
// Empty for an empty code.
QString stockMessageFileName(QByteArrayView code);

// Wraps text into lines of at most columns display columns (a CJK character
// takes two), never splitting a character. The columns are capped at 199; a
// width under 3 columns or an empty text gives no lines.
QStringList wrapByDisplayWidth(const QString& text, int columns);

} // namespace qdx
