#pragma once
// Appends fixed-width little-endian fields to a payload, whatever the host's
// byte order.
#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace qdx {

inline void appendU16(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

inline void appendI32(QByteArray& out, qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

inline void appendF64(QByteArray& out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const quint64 le = qToLittleEndian(bits);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// size bytes of text, cut or padded with NULs; the last byte is always NUL.
inline void appendFixedText(QByteArray& out, const char* text, qsizetype textSize, qsizetype size)
{
    const qsizetype used = std::min(textSize, size - 1);
    out.append(text, used);
    out.append(size - used, '\0');
}

} // namespace qdx
