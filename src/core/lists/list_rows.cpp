#include "core/lists/list_rows.h"

#include "core/market/stock_kind.h"
#include "core/text/code_page.h"

namespace qdx {

QStringList stockCodeAndName(const STOCK_NAME& stock, Region region)
{
    const QByteArrayView code = stock.codeBytes();
    QString codeText;
    if (region == Region::China && !code.isEmpty() && kindHasPrefix(stock.kind))
        codeText = MarketLabel(static_cast<uint8_t>(code[0]), false) + QString::fromLatin1(code.sliced(1));
    else
        codeText = QString::fromLatin1(code);
    // Short names are padded with blanks in the table; a cell shows the name.
    return {codeText, stock.displayName(region).trimmed()};
}

QString listCellText(QByteArrayView bytes, Region region)
{
    return decodeCodePage(bytes, codePageFor(region)).trimmed();
}

STOCK_NAME keptAsListed(QByteArrayView code, const QString& name, Region region)
{
    STOCK_NAME stock;
    stock.setCode(code);   // a code too long to be a stock code stays empty
    return withName(stock, name, region);
}

STOCK_NAME withName(STOCK_NAME stock, const QString& name, Region region)
{
    stock.setName(encodeCodePage(name, codePageFor(region)));
    return stock;
}

void addListRow(ListGrid& grid, QStringList cells, const STOCK_NAME& stock, int capacity)
{
    if (grid.rows.size() >= kMaxListGridRows)
        return;
    // Rows and kept stocks grow together, so a row past the kept count can
    // only follow every kept one: row i keeps entry i.
    if (grid.keptCount() == grid.rows.size() && grid.keptCount() < capacity)
        grid.kept.push_back(stock);
    grid.rows.append(std::move(cells));
}

} // namespace qdx
