#pragma once
// Reads little-endian fields and separator-ended tokens from a peer's bytes
// without ever reading past their end. Every read either succeeds completely
// and advances, or fails and consumes nothing, so a parser can stop at the
// first short read and still know exactly where it stopped.
#include <QByteArrayView>
#include <QtEndian>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qdx {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype remaining() const { return bytes_.size() - pos_; }
    qsizetype position() const { return pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    QByteArrayView rest() const { return bytes_.sliced(pos_); }

    bool readU8(uint8_t& out) { return readLe(out); }
    bool readU16(uint16_t& out) { return readLe(out); }
    bool readI32(int32_t& out) { return readLe(out); }
    bool readU32(uint32_t& out) { return readLe(out); }

    // A NaN or an infinity is refused (and not consumed): such values would
    // make every later cast to an integer or a pixel undefined.
    bool readF64(double& out)
    {
        if (remaining() < 8)
            return false;
        double value;
        std::memcpy(&value, bytes_.data() + pos_, 8);
        value = qFromLittleEndian(value);
        if (!std::isfinite(value))
            return false;
        out = value;
        pos_ += 8;
        return true;
    }

    // The raw bytes of a fixed-size field.
    bool readBytes(qsizetype count, QByteArrayView& out)
    {
        if (count < 0 || remaining() < count)
            return false;
        out = bytes_.sliced(pos_, count);
        pos_ += count;
        return true;
    }

    bool skip(qsizetype count)
    {
        QByteArrayView ignored;
        return readBytes(count, ignored);
    }

    // The bytes up to the next separator; the separator is consumed but not
    // returned. Fails, consuming nothing, when no separator follows, because
    // the peer's forms always end a token with one.
    bool readToken(char separator, QByteArrayView& out)
    {
        const QByteArrayView tail = rest();
        const void* hit = std::memchr(tail.data(), static_cast<unsigned char>(separator),
                                      static_cast<size_t>(tail.size()));
        if (!hit)
            return false;
        const qsizetype length = static_cast<const char*>(hit) - tail.data();
        out = tail.first(length);
        pos_ += length + 1;
        return true;
    }

private:
    template <typename T>
    bool readLe(T& out)
    {
        if (remaining() < static_cast<qsizetype>(sizeof(T)))
            return false;
        out = qFromLittleEndian<T>(bytes_.data() + pos_);
        pos_ += sizeof(T);
        return true;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
};

} // namespace qdx
