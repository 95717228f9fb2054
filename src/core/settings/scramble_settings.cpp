/*
 * Starts from the demo scrambling constants and replaces single bytes with decimal text values
 * found under the application key. The key is opened read-only, so a missing store or key changes
 * nothing.
 */
#include "core/settings/scramble_settings.h"

#include "core/settings/c_register.h"

#include <QLoggingCategory>

namespace qdx {

namespace {

Q_LOGGING_CATEGORY(lcScrambleSettings, "qdx.settings")

void overrideByte(const C_REGISTER& key, const QString& name, uint8_t& target)
{
    const auto text = key.readText(name);
    if (!text)
        return;
    bool ok = false;
    // Spaces are trimmed and base 10 is forced, so " 42 " gives 42, while "0x2A" and "256" are
    // rejected with a warning and the default byte stays.
    const int value = text->trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > 255) {
        qCWarning(lcScrambleSettings).noquote()
            << "ignoring" << name << "under" << key.keyPath() << ": not a number 0..255";
        return;
    }
    target = static_cast<uint8_t>(value);
}

} // namespace

ScrambleKeys loadScrambleKeys(const QString& appKey)
{
    ScrambleKeys keys = kDemoScrambleKeys;
    const C_REGISTER key(appKey, true);
    overrideByte(key, QStringLiteral("LinkAddend"), keys.link.addend);
    overrideByte(key, QStringLiteral("LinkMaskUp"), keys.link.maskUp);
    overrideByte(key, QStringLiteral("LinkMaskDown"), keys.link.maskDown);
    overrideByte(key, QStringLiteral("FileAddend"), keys.file.addend);
    overrideByte(key, QStringLiteral("FileMask"), keys.file.mask);
    overrideByte(key, QStringLiteral("RankingAddend"), keys.rankingUp.addend);
    overrideByte(key, QStringLiteral("RankingMask"), keys.rankingUp.mask);
    return keys;
}

} // namespace qdx
