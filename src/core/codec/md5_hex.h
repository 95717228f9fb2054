#pragma once
// The MD5 digest of a text as 32 lowercase hexadecimal characters.
#include <optional>
#include <string>
#include <string_view>

namespace qdx {

// Nothing for an empty text: callers treat that as "no signature".
std::optional<std::string> Md5Hex(std::string_view text);

} // namespace qdx
