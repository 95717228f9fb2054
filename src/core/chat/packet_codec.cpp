/*
 * Implements the packet format for both ends. flush packs pending events into type-0 batches of
 * plain sub-headers and payloads. encode makes each batch or lone event one packet: it may
 * LZO-compress the payload, masks each whole payload word with the plain header, and scrambles the
 * header. PacketReader collects received bytes in a fixed buffer, and parse cuts out packets or
 * stray bytes, undoing the masks. unpackRecord then expands compressed records and splits batches
 * for a handler.
 */
#include "core/chat/packet_codec.h"

#include <bit>
#include <cstring>

namespace qdx::chat {

namespace {

constexpr qsizetype kHeaderBytes = 4;

uint32_t readWord(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Little-endian on every host: bytes 01 02 03 04 read as 0x04030201.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void writeWord(char* p, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

void appendHeader(QByteArray& out, uint16_t length, uint8_t type)
{
    char header[kHeaderBytes];
    writeWord(header, headerWord(kMagic, length, type));
    out.append(header, kHeaderBytes);
}

} // namespace

uint32_t headerWord(uint8_t magic, uint16_t length, uint8_t type)
{
    // Magic 77 (0x4D), length 10 and type 2 give 0x02000A4D.
    return uint32_t(magic) | uint32_t(length) << 8 | uint32_t(type) << 24;
}

uint32_t scrambleWord(uint32_t word, int rotation)
{
    word = std::rotl(word, rotation);
    // After the rotation, bytes 1 and 2 are XORed with byte 0, then byte 0 with byte 3.
    // unscrambleWord reverses these steps; this works because byte 3 never changes and byte 0 is
    // restored before bytes 1 and 2 use it.
    uint32_t b0 = word & 0xFF, b1 = (word >> 8) & 0xFF, b2 = (word >> 16) & 0xFF;
    const uint32_t b3 = word >> 24;
    b1 ^= b0;
    b2 ^= b0;
    b0 ^= b3;
    return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

uint32_t unscrambleWord(uint32_t word, int rotation)
{
    uint32_t b0 = word & 0xFF, b1 = (word >> 8) & 0xFF, b2 = (word >> 16) & 0xFF;
    const uint32_t b3 = word >> 24;
    b0 ^= b3;
    b2 ^= b0;
    b1 ^= b0;
    return std::rotr(b0 | b1 << 8 | b2 << 16 | b3 << 24, rotation);
}

QByteArrayView payloadText(QByteArrayView payload)
{
    const qsizetype nul = payload.indexOf('\0');
    return nul < 0 ? payload : payload.first(nul);
}

ChatEvent textEvent(uint8_t type, QByteArrayView text)
{
    // The whole view is copied, embedded NULs included, and one more NUL is appended.
    ChatEvent event{type, QByteArray(text.data(), text.size())};
    event.payload.append('\0');
    return event;
}

PacketEncoder::PacketEncoder() : lzo_(4) {}

QByteArray PacketEncoder::encode(uint8_t type, QByteArrayView payload, uint8_t compression)
{
    // flush drops an empty result for a lone event.
    if (payload.size() > kMaxPayload)
        return {};
    QByteArray packet;
    packet.reserve(kHeaderBytes + payload.size());
    packet.resize(kHeaderBytes);
    qsizetype length = payload.size();
    bool compressed = false;
    if (compression == kCompressionLzo && length > kCompressThreshold && lzo_.isCreated()) {
        scratch_.resize(qsizetype(lzoCompressBound(size_t(length))) + 3);
        size_t out = 0;
        if (lzo_.compress(std::as_bytes(std::span(payload.data(), size_t(length))),
                          std::as_writable_bytes(std::span(scratch_.data(), size_t(scratch_.size()))), out)
            && qsizetype(out) + 3 < length) {
            packet.append(scratch_.constData(), qsizetype(out));
            // The trailer is the original length's low byte, its high byte and the original type;
            // unpackRecord reads these from the last 3 bytes.
            packet.append(static_cast<char>(length & 0xFF));
            packet.append(static_cast<char>(length >> 8));
            packet.append(static_cast<char>(type));
            length = qsizetype(out) + 3;
            type = kTypeCompressed;
            compressed = true;
        }
    }
    if (!compressed)
        packet.append(payload.data(), payload.size());

    // The header carries the length and type as sent, so a compressed packet shows the compressed
    // length and type 255.
    const uint32_t plain = headerWord(kMagic, uint16_t(length), type);
    char* body = packet.data() + kHeaderBytes;
    // Only whole words are masked, so the last 1 to 3 bytes of an unaligned payload go as they
    // are. Each word is scrambled and then XORed with the plain header, which the reader gets back
    // from the header first.
    for (qsizetype i = 0; i + 4 <= length; i += 4)
        writeWord(body + i, scrambleWord(readWord(body + i)) ^ plain);
    writeWord(packet.data(), scrambleWord(plain));
    return packet;
}

std::vector<QByteArray> PacketEncoder::flush(std::deque<ChatEvent>& pending, uint8_t compression)
{
    std::vector<QByteArray> packets;
    QByteArray batch;
    while (!pending.empty()) {
        batch.clear();
        while (!pending.empty()
               && batch.size() + kHeaderBytes + pending.front().payload.size() + kHeaderBytes < kMaxPayload) {
            const ChatEvent& event = pending.front();
            appendHeader(batch, uint16_t(event.payload.size()), event.type);
            batch.append(event.payload);
            pending.pop_front();
        }
        if (!batch.isEmpty()) {
            packets.push_back(encode(kTypeBatch, batch, compression));
        } else {
            // Too large to share a batch: it travels alone.
            const ChatEvent& event = pending.front();
            // The event keeps its own type. If it exceeds kMaxPayload it is dropped without a
            // packet. Each pass removes at least one event, so the loop ends.
            QByteArray packet = encode(event.type, event.payload, compression);
            if (!packet.isEmpty())
                packets.push_back(std::move(packet));
            pending.pop_front();
        }
    }
    return packets;
}

// The extra byte leaves room for a NUL after the used bytes even when the buffer is full.
PacketReader::PacketReader() : buffer_(size_t(kReceiveCapacity) + 1, '\0') {}

qsizetype PacketReader::freeSpace() const { return kReceiveCapacity - used_; }

char* PacketReader::writePos() { return buffer_.data() + used_; }

void PacketReader::clear()
{
    used_ = 0;
    buffer_[0] = '\0';
    records_.clear();
}

bool PacketReader::feed(QByteArrayView bytes)
{
    // On overflow the buffered bytes are discarded and the offered bytes are not kept either;
    // records_ is left as it is.
    if (bytes.size() > freeSpace()) {
        used_ = 0;
        buffer_[0] = '\0';
        return false;
    }
    std::memcpy(writePos(), bytes.data(), size_t(bytes.size()));
    commit(bytes.size());
    return true;
}

void PacketReader::commit(qsizetype written)
{
    if (written <= 0)
        return;
    // Clamped to the capacity, so used_ and the NUL index stay inside the buffer.
    used_ = std::min<qsizetype>(used_ + written, kReceiveCapacity);
    buffer_[size_t(used_)] = '\0';
    parse();
}

void PacketReader::parse()
{
    const char* data = buffer_.data();
    qsizetype pos = 0;
    while (used_ - pos >= kHeaderBytes) {
        const uint32_t plain = unscrambleWord(readWord(data + pos));
        const uint8_t magic = plain & 0xFF;
        const qsizetype length = (plain >> 8) & 0xFFFF;
        // A bad magic or an oversize length skips a single byte, reported as a stray record, and
        // parsing retries at the next position. This lets the parser find packet boundaries again
        // in a misaligned stream.
        if (magic != kMagic || length > kMaxPayload) {
            ReceivedRecord stray;
            stray.stray = true;
            stray.strayByte = static_cast<uint8_t>(data[pos]);
            records_.push_back(std::move(stray));
            ++pos;
            continue;
        }
        // A valid header whose payload is incomplete stops the parse; its bytes wait for the next
        // commit.
        if (used_ - pos < kHeaderBytes + length)
            break;
        ReceivedRecord record;
        record.type = static_cast<uint8_t>(plain >> 24);
        record.payload = QByteArray(data + pos + kHeaderBytes, length);
        char* body = record.payload.data();
        for (qsizetype i = 0; i + 4 <= length; i += 4)
            writeWord(body + i, unscrambleWord(readWord(body + i) ^ plain));
        records_.push_back(std::move(record));
        pos += kHeaderBytes + length;
    }
    // One move per read, of the unparsed tail only.
    if (pos > 0) {
        std::memmove(buffer_.data(), data + pos, size_t(used_ - pos));
        used_ -= pos;
        buffer_[size_t(used_)] = '\0';
    }
}

int unpackRecord(const ReceivedRecord& record,
                 const std::function<void(uint8_t type, QByteArrayView payload)>& handler)
{
    if (record.stray)
        return 0;
    uint8_t type = record.type;
    QByteArray expanded;
    QByteArrayView payload(record.payload);
    // A compressed payload needs at least one byte before its 3-byte trailer.
    if (type == kTypeCompressed && payload.size() >= 4) {
        const qsizetype tail = payload.size() - 3;
        const auto* t = reinterpret_cast<const unsigned char*>(payload.data() + tail);
        const size_t storedLength = size_t(t[0]) | size_t(t[1]) << 8;
        // A stored length above kMaxPayload leaves the record as type 255 without trying to expand
        // it.
        if (storedLength <= kMaxPayload) {
            const auto out = lzoExpand(payload.first(tail), storedLength);
            if (out && size_t(out->size()) == storedLength) {
                expanded = *out;
                type = t[2];
                payload = QByteArrayView(expanded);
            }
        }
    }
    if (type != kTypeBatch) {
        handler(type, payload);
        return 1;
    }
    int count = 0;
    qsizetype pos = 0;
    // Sub-headers are read plain, as appendHeader wrote them, and their magic is not checked. A
    // sub-event of length 0 still reaches the handler.
    while (pos + kHeaderBytes <= payload.size()) {
        const uint32_t header = readWord(payload.data() + pos);
        const qsizetype length = (header >> 8) & 0xFFFF;
        if (pos + kHeaderBytes + length > payload.size())
            break;
        handler(static_cast<uint8_t>(header >> 24), payload.sliced(pos + kHeaderBytes, length));
        ++count;
        pos += kHeaderBytes + length;
    }
    return count;
}

} // namespace qdx::chat
