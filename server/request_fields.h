#pragma once
// Reading the text of a client's request: its ';'-ended fields and bounded
// whole numbers. Every feed of the demo server reads its requests this way.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace qdx {

// The ';'-ended fields of a request text; a last field without ';' counts.
inline std::vector<QByteArrayView> requestFields(QByteArrayView text)
{
    std::vector<QByteArrayView> out;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf(';');
        out.push_back(end < 0 ? text : text.first(end));
        if (end < 0)
            break;
        text = text.sliced(end + 1);
    }
    return out;
}

// A decimal number within low..high; nothing for any other text.
inline std::optional<int> requestInteger(QByteArrayView text, int low, int high)
{
    bool ok = false;
    const int value = QByteArray(text.data(), text.size()).toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace qdx
