/*
 * Decides between the Traditional and Simplified script from the environment or a locale name, and
 * keeps the chosen mode in one process-wide variable that textFor reads on every call.
 */
#include "core/text/text_mode.h"

#include <QProcessEnvironment>

namespace qdx {

namespace {
// Simplified until setCurrentTextMode is called.
TextMode gTextMode = TextMode::Gb;
}

TextMode textModeForLocaleName(const QString& localeName)
{
    // "zh_TW.UTF-8@euro" -> "zh_TW"; also accept "zh-TW" and "zh_Hant".
    QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString lower = name.toLower();
    // "zh-Hant-TW" becomes "zh_hant_tw" and matches the prefix; "zh_CN" and "en_US" fall through
    // to Gb.
    if (lower == QLatin1String("zh_tw") || lower == QLatin1String("zh_hk")
        || lower == QLatin1String("zh_mo") || lower.startsWith(QLatin1String("zh_hant")))
        return TextMode::Big5;
    return TextMode::Gb;
}

TextMode detectSystemTextMode()
{
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString forced = env.value(QStringLiteral("QDX_TEXT_MODE")).toLower();
    if (forced == QLatin1String("big5"))
        return TextMode::Big5;
    if (forced == QLatin1String("gb"))
        return TextMode::Gb;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = env.value(QString::fromLatin1(var));
        // The first non-empty variable decides even when it names no Chinese locale, so LC_ALL=C
        // gives Gb whatever LANG says.
        if (!value.isEmpty())
            return textModeForLocaleName(value);
    }
    return TextMode::Gb;
}

TextMode currentTextMode() { return gTextMode; }
void setCurrentTextMode(TextMode mode) { gTextMode = mode; }

QString textFor(const char* traditional, const char* simplified)
{
    return QString::fromUtf8(gTextMode == TextMode::Big5 ? traditional : simplified);
}

QString textFor(const QString& traditional, const QString& simplified)
{
    return gTextMode == TextMode::Big5 ? traditional : simplified;
}

} // namespace qdx
