#pragma once
// The market region the terminal serves. It decides codes, file names, lists
// and the code page of every text on the wire and in cache files.
#include "core/text/code_page.h"

namespace qdx {

enum class Region { China, Taiwan };

// Big5 in the Taiwan region, GB2312 in the China region.
constexpr CodePage codePageFor(Region region)
{
    return region == Region::Taiwan ? CodePage::Big5 : CodePage::Gb2312;
}

} // namespace qdx
