// Arbitrary login answers. The first byte chooses the region (bit 0); the
// rest is the expanded payload. The answer must split at the first ';' and
// accept only a status that begins with "in use" in the region's code page.
#include "core/link/login_answer.h"
#include "core/text/code_page.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qdx::Region region = qdx::fuzz::regionOf(data);
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);

    const qdx::LoginAnswer answer = qdx::parseLoginAnswer(payload, region);
    const qsizetype separator = payload.indexOf(';');
    const QByteArrayView status = separator < 0 ? payload : payload.first(separator);
    if (separator < 0)
        check(answer.watchListSection.isEmpty());
    else
        check(answer.watchListSection == payload.sliced(separator + 1));

    const qdx::CodePage page = region == qdx::Region::Taiwan ? qdx::CodePage::Big5 : qdx::CodePage::Gb2312;
    const QByteArray inUse = qdx::encodeCodePage(QString::fromUtf8("使用中"), page);
    check(answer.accepted == status.startsWith(inUse));
    check(!answer.statusMessage.contains(QLatin1Char(';')));
    return 0;
}
