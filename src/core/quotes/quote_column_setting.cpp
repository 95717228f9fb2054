/*
 * Builds the column map from the QuoteItem text stored under the given Setup key, and keeps the
 * identity map when no text can be read.
 */
#include "core/quotes/quote_column_setting.h"

#include "core/settings/c_register.h"

namespace qdx {

QuoteColumnMap loadQuoteColumnMap(const QString& setupKey)
{
    QuoteColumnMap map;
    const C_REGISTER key(setupKey, true);
    if (const std::optional<QString> item = key.readText(QString::fromLatin1(kQuoteItemValueName)))
        map.applyQuoteItem(item->toLatin1());
    return map;
}

} // namespace qdx
