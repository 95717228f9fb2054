#pragma once
// The request a signal plays: an operator speech service that reads the text
// aloud, or, without one, a sound service that plays a clip chosen by the
// stock code and the kind of signal. Only the request texts are fixed; the
// services are the operator's.
//
// Requests are built from server text, so nothing of it reaches the address
// unescaped: the speech text is percent-encoded byte by byte and the sound
// query is built with QUrlQuery from encoded values. Service addresses must be
// http or https.
#include "core/config/app_config.h"
#include "core/text/code_page.h"
#include "core/text/text_mode.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace qdx {

struct SoundServices {
    QString speech;   // TTSSOUNDDATA: the text is appended, encoded
    QString sound;    // SOUNDDATA: "code=...&type=..." is added as the query
};

// A service address is used only when it is http or https with a host and
// longer than 10 characters.
bool usableServiceAddress(const QString& address);

// Marks that make a speech engine read codes and numbers one by one and pause
// before key words: every space becomes "，"; "，" goes before every ASCII
// digit and before a leading upper-case ASCII letter; full-width Ａ-Ｚ and
// ０-９ become a space and the ASCII character; "，" goes before the key
// words of the page's script; "。" ends the text.
QString prepareSpeechText(const QString& text, CodePage page);

// Every byte outside 0-9, A-Z, a-z, '-', '_' and '.' becomes "%XX".
QByteArray percentEncodeSpeechBytes(QByteArrayView bytes);

// The code page the speech service gets. A "google" service is given the
// script of the system; any other one the script of the region.
CodePage speechCodePage(const QString& speechAddress, Region region, TextMode systemMode);

// The speech address followed by the prepared, encoded text. Nothing when the
// address is not usable.
std::optional<QUrl> speechRequestUrl(const QString& speechAddress, const QString& text,
                                     Region region, TextMode systemMode);

// The sound address with "code=ddd.ddd.&type=Kind" from the first six
// characters and the signal word ("買進" Buy, "賣出" Sell, "頭部" Head, "底部"
// Fundus, first found in that order; the Simplified words in the China
// region). Nothing when the address is not usable, the text is shorter than
// six characters or holds none of the words.
std::optional<QUrl> soundRequestUrl(const QString& soundAddress, const QString& text,
                                    Region region);

// Speech when that service is usable, else the sound service.
std::optional<QUrl> signalRequestUrl(const SoundServices& services, const QString& text,
                                     Region region, TextMode systemMode);

} // namespace qdx
