#pragma once
// Which script the user sees. Traditional (Big5 twins) only on a system whose
// language is Traditional Chinese (Taiwan, Hong Kong, Macau); every other
// system, English included, gets the Simplified (GB2312) twins.
#include <QString>

namespace qdx {

enum class TextMode { Big5, Gb };

// From a locale name such as "zh_TW.UTF-8" or "en_US".
TextMode textModeForLocaleName(const QString& localeName);

// The system's mode: QDX_TEXT_MODE ("big5" or "gb") wins when set, then
// LC_ALL, LC_MESSAGES and LANG in that order, as the C library reads them.
TextMode detectSystemTextMode();

// Process-wide mode, fixed during start-up before any window is built.
TextMode currentTextMode();
void setCurrentTextMode(TextMode mode);

// The Big5 text or its GB twin for the current mode. Both are UTF-8 source text.
QString textFor(const char* traditional, const char* simplified);
QString textFor(const QString& traditional, const QString& simplified);

} // namespace qdx
