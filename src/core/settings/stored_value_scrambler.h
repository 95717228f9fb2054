#pragma once
// Scrambling of individual stored values (server domains, the binary server
// address and port, legacy password values). It only keeps a value from being
// read at a glance; it is not encryption.
//
// A scrambled text value is kept as text: each scrambled byte becomes one
// character U+0000..U+00FF, so it survives the INI file unchanged. The plain
// text is UTF-8 before scrambling.
#include "core/codec/byte_scrambler.h"
#include "core/codec/scramble_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <optional>

namespace qdx {

// Copies of a value with the byte scramblers applied.
inline QByteArray addXor(QByteArrayView plain, AddXorKey key)
{
    QByteArray out = plain.toByteArray();
    scrambleAddXor(std::as_writable_bytes(std::span(out.data(), size_t(out.size()))), key);
    return out;
}

inline QByteArray unAddXor(QByteArrayView stored, AddXorKey key)
{
    QByteArray out = stored.toByteArray();
    unscrambleAddXor(std::as_writable_bytes(std::span(out.data(), size_t(out.size()))), key);
    return out;
}

inline QByteArray xorMask(QByteArrayView bytes, uint8_t mask)
{
    QByteArray out = bytes.toByteArray();
    xorMask(std::as_writable_bytes(std::span(out.data(), size_t(out.size()))), mask);
    return out;
}

// Scrambled bytes as a text value, one character per byte.
inline QString scrambledBytesToText(QByteArrayView scrambled)
{
    return QString::fromLatin1(scrambled);
}

// The scrambled bytes of a text value; nothing when a character lies above
// U+00FF, which no scrambler writes.
inline std::optional<QByteArray> scrambledBytesFromText(const QString& stored)
{
    for (const QChar c : stored) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
    }
    return stored.toLatin1();
}

// Plain bytes back to text; nothing unless they are valid UTF-8, so a value
// scrambled with other constants reads as absent rather than as garbage.
inline std::optional<QString> utf8TextOf(QByteArrayView plain)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(plain);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

inline QString scrambleTextAddXor(const QString& plain, AddXorKey key)
{
    return scrambledBytesToText(addXor(plain.toUtf8(), key));
}

inline std::optional<QString> unscrambleTextAddXor(const QString& stored, AddXorKey key)
{
    const auto bytes = scrambledBytesFromText(stored);
    if (!bytes)
        return std::nullopt;
    return utf8TextOf(unAddXor(*bytes, key));
}

inline QString scrambleTextXor(const QString& plain, uint8_t mask)
{
    return scrambledBytesToText(xorMask(plain.toUtf8(), mask));
}

inline std::optional<QString> unscrambleTextXor(const QString& stored, uint8_t mask)
{
    const auto bytes = scrambledBytesFromText(stored);
    if (!bytes)
        return std::nullopt;
    return utf8TextOf(xorMask(*bytes, mask));
}

} // namespace qdx
