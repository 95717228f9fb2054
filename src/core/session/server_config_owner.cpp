/*
 * Parses a 253 payload and keeps its result by kind: a login notice is decoded and written to the
 * register, while the other kinds replace the stored help menu, key table or class lists, each
 * followed by its change signal.
 */
#include "core/session/server_config_owner.h"

#include "core/settings/c_register.h"
#include "core/text/code_page.h"

namespace qdx {

ServerConfigOwner::ServerConfigOwner(const AppConfig& config, QObject* parent)
    : QObject(parent), config_(config)
{
}

std::optional<int> ServerConfigOwner::apply(const QByteArray& payload)
{
    const auto parsed = parseServerConfig(payload, config_);
    if (!parsed)
        return std::nullopt;
    if (const auto* notice = std::get_if<LoginNotice>(&*parsed)) {
        // The notice is not kept in this object; it is decoded in the region's code page and
        // stored under a region-specific register name for the next login dialog.
        const QString text = decodeCodePage(notice->text, codePageFor(config_.region));
        C_REGISTER::writeOneText(config_.commonKey(),
                                 config_.region == Region::Taiwan ? QStringLiteral("LoginMemoContent")
                                                                  : QStringLiteral("ChinaLoginMemoContent"),
                                 text);
        Q_EMIT loginNoticeChanged(text);
        return 0;
    }
    if (const auto* help = std::get_if<HelpMenu>(&*parsed)) {
        helpMenu_ = *help;
        Q_EMIT helpMenuChanged(helpMenu_);
        return 1;
    }
    if (const auto* keys = std::get_if<ServerKeyTable>(&*parsed)) {
        keyTable_ = *keys;
        hasKeyTable_ = true;
        Q_EMIT keyTableChanged(keyTable_);
        return 3;
    }
    if (const auto* classes = std::get_if<ClassLists>(&*parsed)) {
        classLists_ = *classes;
        Q_EMIT classListsChanged(classLists_);
        return 4;
    }
    // A parsed value of any other kind is treated like a payload that did not parse.
    return std::nullopt;
}

} // namespace qdx
