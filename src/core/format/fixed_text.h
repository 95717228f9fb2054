#pragma once
// Numbers written like C's "%.*f" in the C locale: the exact binary value
// rounded to the given decimals, a point whatever the user's locale, no
// exponent. Shared by every routine that writes prices and volumes, so the
// same value never shows two ways.
#include <QString>

namespace qdx {

// decimals is clamped to 0..20. NaN and infinities give "nan", "inf", "-inf".
QString fixedText(double value, int decimals);

} // namespace qdx
