/*
 * Converts between Traditional and Simplified characters by running text through one of two lazily
 * built OpenCC converters, each chaining two character tables. Byte-level conversion decodes from
 * the source code page, converts, then re-encodes into the target code page, where characters the
 * target cannot hold become '?'. A converter that fails to set up returns text unchanged.
 */
#include "core/text/script_convert.h"

#include "core/text/code_page.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <opencc/opencc.h>

#include <memory>

namespace qdx {

namespace {

// OpenCC reads its configuration from a file. These configurations use only
// character tables, so "發現" becomes "发现" and never a different phrase. The
// Taiwan variant table maps OpenCC's standard forms to the ones Big5 holds
// (for example 啓 to 啟).
const char* kConfigTemplate = R"({"name":"characters","segmentation":{"type":"mmseg","dict":{"type":"ocd2","file":"%1"}},
"conversion_chain":[{"dict":{"type":"ocd2","file":"%1"}},{"dict":{"type":"ocd2","file":"%2"}}]})";

class CharacterConverter {
public:
    // Writes a configuration that names the first table for both segmentation and the first
    // conversion step, with the second table as the next step; the file stays in the temporary
    // directory for the converter's lifetime.
    CharacterConverter(const char* first, const char* second)
    {
        if (!configDir_.isValid())
            return;
        const QString path = configDir_.filePath(QStringLiteral("config.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QString::fromLatin1(kConfigTemplate)
                       .arg(QString::fromLatin1(first), QString::fromLatin1(second))
                       .toUtf8());
        file.close();
        handle_ = opencc_open(QFile::encodeName(path).constData());
        // OpenCC signals a failed open with -1 rather than null; turning that into null lets
        // convert and the destructor test one value.
        if (handle_ == reinterpret_cast<opencc_t>(-1))
            handle_ = nullptr;
    }
    ~CharacterConverter()
    {
        if (handle_)
            opencc_close(handle_);
    }
    CharacterConverter(const CharacterConverter&) = delete;
    CharacterConverter& operator=(const CharacterConverter&) = delete;

    QString convert(const QString& text)
    {
        if (!handle_ || text.isEmpty())
            return text;
        const QByteArray utf8 = text.toUtf8();
        // Only the OpenCC call is serialised; the UTF-8 copy is made before the lock is taken.
        QMutexLocker lock(&mutex_);   // an OpenCC handle is not re-entrant
        char* out = opencc_convert_utf8(handle_, utf8.constData(), static_cast<size_t>(utf8.size()));
        if (!out)
            return text;
        QString result = QString::fromUtf8(out);
        opencc_convert_utf8_free(out);
        return result;
    }

private:
    QTemporaryDir configDir_;
    opencc_t handle_ = nullptr;
    QMutex mutex_;
};

CharacterConverter& toSimplified()
{
    // Taiwan variant forms are first mapped to OpenCC's standard forms and then simplified; the
    // local static is built on first use.
    static CharacterConverter converter("TWVariantsRev.ocd2", "TSCharacters.ocd2");
    return converter;
}

CharacterConverter& toTraditional()
{
    static CharacterConverter converter("STCharacters.ocd2", "TWVariants.ocd2");
    return converter;
}

} // namespace

QString traditionalToSimplified(const QString& text) { return toSimplified().convert(text); }
QString simplifiedToTraditional(const QString& text) { return toTraditional().convert(text); }

QByteArray toGb(QByteArrayView big5)
{
    return encodeCodePage(traditionalToSimplified(decodeCodePage(big5, CodePage::Big5)),
                          CodePage::Gb2312);
}

QByteArray toBig5(QByteArrayView gb2312)
{
    return encodeCodePage(simplifiedToTraditional(decodeCodePage(gb2312, CodePage::Gb2312)),
                          CodePage::Big5);
}

} // namespace qdx
