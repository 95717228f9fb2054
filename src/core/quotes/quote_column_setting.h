#pragma once
// The quote column map as the user set it up: the QuoteItem value under the
// application's Setup key, applied to the identity map. The map is shared
// by every board of the process, so it is read once when a board opens.
#include "core/quotes/quote_fields.h"

#include <QString>

namespace qdx {

inline constexpr const char* kQuoteItemValueName = "QuoteItem";

// The identity map when the value is absent or unreadable.
QuoteColumnMap loadQuoteColumnMap(const QString& setupKey);

} // namespace qdx
