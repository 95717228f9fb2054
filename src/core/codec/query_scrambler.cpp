/*
 * Scrambles a query's bytes with an add-then-XOR key, then percent-encodes them. The inverse runs
 * the same steps in mirror order.
 */
#include "core/codec/query_scrambler.h"

#include "core/codec/byte_scrambler.h"

namespace qdx {

QByteArray scrambleQuery(QByteArrayView query, AddXorKey key)
{
    // A copy, because the scrambler rewrites bytes in place.
    QByteArray bytes = query.toByteArray();
    scrambleAddXor(std::as_writable_bytes(std::span(bytes.data(), std::size_t(bytes.size()))), key);
    return bytes.toPercentEncoding();
}

QByteArray unscrambleQuery(QByteArrayView encoded, AddXorKey key)
{
    QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toByteArray());
    unscrambleAddXor(std::as_writable_bytes(std::span(bytes.data(), std::size_t(bytes.size()))), key);
    return bytes;
}

} // namespace qdx
