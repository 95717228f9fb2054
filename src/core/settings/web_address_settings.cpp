/*
 * Reads three text values under appKey through C_REGISTER and overrides the defaults of
 * WebAddressSettings only where a value is present and valid. parseQueryKeys validates the whole
 * key list before any of it is used.
 */
#include "core/settings/web_address_settings.h"

#include "core/settings/c_register.h"

#include <QLoggingCategory>

namespace qdx {

namespace {

Q_LOGGING_CATEGORY(lcWebAddressSettings, "qdx.settings")

std::optional<QueryKeys> parseQueryKeys(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Exactly twice kQueryKeyCount fields are required, an addend and a mask for each key.
    if (fields.size() != 2 * kQueryKeyCount)
        return std::nullopt;
    QueryKeys keys{};
    for (int i = 0; i < fields.size(); ++i) {
        bool ok = false;
        const int value = fields[i].trimmed().toInt(&ok, 10);
        // A single bad field rejects the whole text, so the keys are never half replaced.
        if (!ok || value < 0 || value > 255)
            return std::nullopt;
        // Field i fills key i/2, even fields as addend and odd as mask, e.g. "3,7,…" gives key 0
        // addend 3 and mask 7.
        AddXorKey& key = keys[std::size_t(i / 2)];
        (i % 2 == 0 ? key.addend : key.mask) = static_cast<uint8_t>(value);
    }
    return keys;
}

} // namespace

WebAddressSettings loadWebAddressSettings(const QString& appKey)
{
    WebAddressSettings settings;
    const C_REGISTER key(appKey, true);
    if (const auto text = key.readText(QStringLiteral("WebQueryKeys"))) {
        if (const std::optional<QueryKeys> keys = parseQueryKeys(*text))
            settings.secrets.queryKeys = *keys;
        else
            qCWarning(lcWebAddressSettings).noquote()
                << "ignoring WebQueryKeys under" << key.keyPath() << ": not twenty numbers 0..255";
    }
    // An empty word keeps the default signature word.
    if (const auto word = key.readText(QStringLiteral("WebSignatureWord")); word && !word->isEmpty())
        settings.secrets.signatureWord = word->toUtf8();
    // Unlike the word, a host that is present is stored even when trimming leaves it empty.
    if (const auto host = key.readText(QStringLiteral("WebBareCodeHost")))
        settings.bareCodeHost = host->trimmed();
    return settings;
}

} // namespace qdx
