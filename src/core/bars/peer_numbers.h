#pragma once
// Numbers in the bar forms' text fields, read as the peer writes them:
// leading blanks and a sign allowed, reading stops at the first character
// that does not continue the number, and no digits reads 0. Refused (nothing
// returned): values out of range, NaN and infinities.
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qdx {

std::optional<int64_t> readInteger(QByteArrayView text);
std::optional<int32_t> readInt32(QByteArrayView text);
std::optional<double> readDecimal(QByteArrayView text);

} // namespace qdx
