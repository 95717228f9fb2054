/*
 * Reads and replaces the numbered provider values of one settings key. Reading stops at the first
 * missing name. Writing first deletes the whole key through its parent, so names left from a
 * longer earlier list cannot survive, and then writes the reply's fields as P0, P1 and so on.
 */
#include "core/settings/provider_list.h"

#include "core/settings/c_register.h"

namespace qdx {

namespace {

QString providerName(int index)
{
    return QStringLiteral("P%1").arg(index);
}

// Length of the text as the server sent it: Big5 and GB2312 take one byte for
// ASCII and two for every other character.
qsizetype codePageLength(const QString& text)
{
    // For example, "AB中" counts 1 + 1 + 2 = 4 bytes, which is below the minimum of 6, so the list
    // is left alone.
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

} // namespace

QStringList readProviderList(const QString& key)
{
    QStringList providers;
    const C_REGISTER store(key, true);
    for (int i = 0; i < kMaxProviders; ++i) {
        const auto name = store.readText(providerName(i));
        if (!name)
            break;
        providers.append(*name);
    }
    return providers;
}

bool writeProviderList(const QString& key, const QString& replyText)
{
    if (codePageLength(replyText) < kMinProviderReplyBytes)
        return false;
    // For "A\B\Provider" the parent is "A\B" and the subkey is "Provider". A key with one
    // component has no parent and is refused.
    const QString parent = key.section(u'\\', 0, -2, QString::SectionSkipEmpty);
    const QString subkey = key.section(u'\\', -1, -1, QString::SectionSkipEmpty);
    if (parent.isEmpty() || subkey.isEmpty())
        return false;
    {
        C_REGISTER parentKey(parent, false);
        if (!parentKey.deleteSubkey(subkey) || !parentKey.flush())
            return false;
    }
    C_REGISTER store(key, false);
    int index = 0;
    for (const auto& field : QStringView(replyText).split(u';', Qt::SkipEmptyParts)) {
        if (index == kMaxProviders)
            break;
        if (!store.writeText(providerName(index), field.toString()))
            return false;
        ++index;
    }
    return store.flush();
}

} // namespace qdx
