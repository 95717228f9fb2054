// Arbitrary payloads through the server configuration parser. The first byte
// chooses the region (bit 0), the text mode (bit 1) and the build row (bits
// 2-4); the rest is the expanded payload. Whatever the parser keeps must obey
// the caps and the address checks.
#include "core/link/server_config.h"
#include "core/link/server_host.h"

#include "fuzz_check.h"

#include <cstdint>
#include <cstdlib>

using qdx::fuzz::check;

namespace {

// An absent value passes; a value that is present must be accepted by isWebAddress.
void checkWeb(const std::optional<QString>& value)
{
    check(!value || qdx::isWebAddress(*value));
}

void checkTable(const qdx::ServerKeyTable& t)
{
    // Walks pointers to every address-bearing optional field of the key table so each one kept
    // goes through checkWeb; a field left out of this list is never checked.
    for (const auto* web : {&t.about, &t.operationManual, &t.update, &t.announcement, &t.baseBasic,
                            &t.newProBasic, &t.newBasic, &t.virtualTrade, &t.rollNews, &t.compService,
                            &t.helpCommon, &t.member, &t.rollMsgMember, &t.service, &t.helpSimple,
                            &t.billingLogin, &t.browserPopup, &t.chatUrl, &t.soundData,
                            &t.ttsSoundData})
        checkWeb(*web);
    // Beyond the address check, a kept announcement must be longer than 5 characters, and roll
    // news and sound data at least 11.
    check(!t.announcement || t.announcement->size() > 5);
    check(!t.rollNews || t.rollNews->size() >= 11);
    check(!t.soundData || t.soundData->size() >= 11);
    // These three fields hold host names, so they are checked with isServerHost instead of
    // isWebAddress.
    for (const auto* host : {&t.connectUrl1, &t.connectUrl2, &t.backgroundJobHost})
        check(!*host || qdx::isServerHost(**host));
    // A kept notice needs both a valid web page and a positive interval.
    check(!t.notice || (qdx::isWebAddress(t.notice->page) && t.notice->intervalMs > 0));
    // The protector link list may not grow past its cap, and each link's address must pass the web
    // address check.
    check(t.protectorLinks.size() <= qdx::kMaxProtectorLinks);
    for (const auto& link : t.protectorLinks)
        check(qdx::isWebAddress(link.address));
}

// Applied to both the general and the detailed class list.
void checkClasses(const QList<qdx::IndustryClass>& list)
{
    check(list.size() <= qdx::kMaxClassRecords);
    for (const auto& entry : list) {
        // A code may not be empty or exceed its byte cap; a name may be empty but is capped too.
        check(!entry.code.isEmpty() && entry.code.size() <= qdx::kMaxClassCodeBytes);
        check(entry.name.size() <= qdx::kMaxClassNameBytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Bits 2-4 give 0..7 and `% 7` folds 7 back to index 0: choice 0x1C gives (0x1C >> 2) % 7 = 7
    // % 7 = 0, which is Default.
    const qdx::VariantRow rows[] = {qdx::VariantRow::Default, qdx::VariantRow::RB,
                                    qdx::VariantRow::RBFuturesSpot, qdx::VariantRow::PN,
                                    qdx::VariantRow::PNFuturesSpot, qdx::VariantRow::LM,
                                    qdx::VariantRow::VQFuturesSpot};
    const uint8_t choice = data[0];
    qdx::AppConfig config = qdx::defaultAppConfig(qdx::brandVariantFor(rows[(choice >> 2) % 7]),
                                                  (choice & 2) ? qdx::TextMode::Big5 : qdx::TextMode::Gb);
    // Region is set on its own after the config is built, so it varies independently of the
    // variant row and the text mode.
    config.region = (choice & 1) ? qdx::Region::Taiwan : qdx::Region::China;
    const QByteArrayView payload = qdx::fuzz::restOf(data, size);

    const auto parsed = qdx::parseServerConfig(payload, config);
    // A refused payload leaves nothing to check.
    if (!parsed)
        return 0;
    // The parse result holds one of several kinds, and each kind is checked against its own rules.
    if (const auto* notice = std::get_if<qdx::LoginNotice>(&*parsed)) {
        // The notice text must appear within the payload unchanged and carry no NUL byte.
        check(payload.contains(notice->text) && !notice->text.contains('\0'));
    } else if (const auto* menu = std::get_if<qdx::HelpMenu>(&*parsed)) {
        check(menu->items.size() <= qdx::kMaxHelpItems);
        for (const auto& item : menu->items)
            check(qdx::isWebAddress(item.address));
    } else if (const auto* table = std::get_if<qdx::ServerKeyTable>(&*parsed)) {
        checkTable(*table);
    } else if (const auto* lists = std::get_if<qdx::ClassLists>(&*parsed)) {
        checkClasses(lists->general);
        checkClasses(lists->detailed);
    }
    return 0;
}
