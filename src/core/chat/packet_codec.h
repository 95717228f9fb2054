#pragma once
// The chat's packet format. Every packet is a 4-byte header (magic, payload
// length little-endian, type) and its payload; the header and every complete
// payload word are scrambled, small events travel together in batches (type
// 0) and a payload that LZO makes smaller travels compressed (type 255, with
// the original length and type in its last 3 bytes).
//
// The same code serves the terminal and the demo chat server.
#include "core/chat/chat_constants.h"
#include "core/codec/lzo_compressor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace qdx::chat {

struct ChatEvent {
    uint8_t type = 0;
    QByteArray payload;   // text payloads include their NUL
};

// The plain header as a little-endian word: magic | length << 8 | type << 24.
uint32_t headerWord(uint8_t magic, uint16_t length, uint8_t type);
uint32_t scrambleWord(uint32_t word, int rotation = kWordRotation);
uint32_t unscrambleWord(uint32_t word, int rotation = kWordRotation);

// The text of a text payload: up to its first NUL, or all of it.
QByteArrayView payloadText(QByteArrayView payload);

// A text event: the text and its NUL.
ChatEvent textEvent(uint8_t type, QByteArrayView text);

class PacketEncoder {
public:
    PacketEncoder();

    // One packet on the wire for one event, compressed when the mode is LZO
    // and that saves bytes. Empty when the payload exceeds kMaxPayload.
    QByteArray encode(uint8_t type, QByteArrayView payload, uint8_t compression);

    // Moves every pending event into packets: as many as fit go together in
    // a batch; an event too large for a batch goes alone with its own type.
    std::vector<QByteArray> flush(std::deque<ChatEvent>& pending, uint8_t compression);

private:
    W_LZO1X_Compressor lzo_;
    QByteArray scratch_;
};

// What the stream parser cut out: an event of this protocol, or one byte that
// does not start a valid header.
struct ReceivedRecord {
    bool stray = false;
    uint8_t strayByte = 0;
    uint8_t type = 0;
    QByteArray payload;
};

// Receive buffer of kReceiveCapacity bytes that cuts a byte stream back into
// packets. Partial packets wait for their remaining bytes.
class PacketReader {
public:
    PacketReader();

    qsizetype freeSpace() const;
    // Appends and parses; false (and everything buffered is discarded) when
    // the bytes do not fit.
    bool feed(QByteArrayView bytes);
    // For receiving straight into the buffer: write at writePos(), at most
    // freeSpace() bytes, then commit.
    char* writePos();
    void commit(qsizetype written);

    std::deque<ReceivedRecord>& records() { return records_; }
    qsizetype buffered() const { return used_; }
    void clear();

private:
    void parse();

    std::vector<char> buffer_;
    qsizetype used_ = 0;
    std::deque<ReceivedRecord> records_;
};

// Expands a type-255 record and splits a batch, calling `handler` for each
// event in order. A compressed payload that does not expand to exactly its
// stored length is passed on as type 255; a sub-event that would run past
// the end of its batch ends the walk. Returns the number of events handed on.
int unpackRecord(const ReceivedRecord& record,
                 const std::function<void(uint8_t type, QByteArrayView payload)>& handler);

} // namespace qdx::chat
