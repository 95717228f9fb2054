/*
 * Hashes the text's bytes with Qt's MD5 and returns lowercase hex, refusing an empty text before
 * any hashing.
 */
#include "core/codec/md5_hex.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace qdx {

std::optional<std::string> Md5Hex(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Md5);
    return digest.toHex().toStdString();
}

} // namespace qdx
