/*
 * Formats a window's caption and an instrument's title from its stock record. China codes are
 * split into the market label of their first byte and the rest of the code.
 */
#include "core/workspace/workspace_caption.h"

#include "core/market/stock_kind.h"
#include "core/text/text_mode.h"

namespace qdx {

QString workspaceCaption(int tag, const STOCK_NAME* stock, Region region)
{
    // Without an instrument or a code, the window shows its tag plus one, so tag 0 reads "1".
    if (!stock || stock->codeBytes().isEmpty())
        return QString::number(tag + 1);
    const QByteArrayView code = stock->codeBytes();
    const QString name = stock->displayName(region);
    if (region == Region::Taiwan)
        return QString::fromLatin1(code) + u' ' + name;
    // The first code byte picks the market label and is dropped from the code shown. The name
    // follows, and the risk reminder ends the caption.
    return textFor("(%1)%2 %3 (股市有風險,下單要慎重)", "(%1)%2 %3 (股市有风险,下单要慎重)")
        .arg(MarketLabel(static_cast<uint8_t>(code[0]), false).trimmed(), QString::fromLatin1(code.sliced(1)), name);
}

QString instrumentTitle(const STOCK_NAME* stock, Region region)
{
    if (!stock || stock->codeBytes().isEmpty())
        return {};
    const QByteArrayView code = stock->codeBytes();
    const QString name = stock->displayName(region);
    if (region == Region::Taiwan)
        return QString::fromLatin1(code) + u' ' + name;
    // Uses the caption's pieces without the parentheses or the reminder: label and code run
    // together with no space, then the name.
    return MarketLabel(static_cast<uint8_t>(code[0]), false).trimmed() + QString::fromLatin1(code.sliced(1)) + u' ' +
           name;
}

} // namespace qdx
