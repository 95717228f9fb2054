#pragma once
// One key of the settings store. The store is a single per-user INI file laid
// out like registry keys: the key path "Software\QDX\Velmar\Common" is the
// group Software/QDX/Velmar/Common, and each value is either text (kept as a
// string) or binary (kept as a byte array, "@ByteArray(...)" in the file), so
// the two kinds stay distinguishable.
//
// Every user opens its own object, uses it and destroys it; objects are used
// from the user-interface thread only. A write is seen at once by every object
// of the process and reaches the file when the object is flushed or destroyed
// (one file write per object rather than per value: each one is a synced,
// atomic replacement of the whole file).
//
// A write-mode object whose store cannot be created or written is closed:
// every read returns nothing and every write false, and callers use their
// defaults. The first such failure in the process is reported once through the
// error reporter. Read-only objects never create the file or its folder.
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace qdx {

class C_REGISTER {
public:
    using ErrorReporter = std::function<void(const QString& message)>;

    // The text reported when a write-mode store cannot be opened.
    static constexpr const char* kOpenErrorMessage = "Register Open ERROR !!!";

    C_REGISTER(const QString& keyPath, bool readOnly);
    ~C_REGISTER();
    C_REGISTER(const C_REGISTER&) = delete;
    C_REGISTER& operator=(const C_REGISTER&) = delete;

    // Write mode: the store is usable. Read-only: the key exists.
    bool isOpen() const { return open_; }
    bool isReadOnly() const { return readOnly_; }
    const QString& keyPath() const { return keyPath_; }

    // Bytes of a binary value; bytes of a text value in UTF-8 plus one for the
    // terminating zero it has in the registry layout. 0 when absent or closed.
    qsizetype sizeOfValue(const QString& name) const;
    bool hasValue(const QString& name) const;

    // Nothing when absent, closed, or the value is binary.
    std::optional<QString> readText(const QString& name) const;
    bool writeText(const QString& name, const QString& text);

    // Nothing when absent, closed, the value is text, or it holds more than
    // capacity bytes.
    std::optional<QByteArray> readBinary(const QString& name, qsizetype capacity) const;
    bool writeBinary(const QString& name, const QByteArray& bytes);

    // Removes one value; true when it is gone afterwards.
    bool removeValue(const QString& name);
    // Removes a subkey (a backslash-separated path below this key) with all its
    // values and subkeys; true when it is gone afterwards.
    bool deleteSubkey(const QString& name);

    // Writes pending changes to the file; false when that failed.
    bool flush();

    QStringList valueNames() const;
    QStringList subkeyNames() const;

    // Open the key, do one operation, close it.
    static bool writeOneText(const QString& keyPath, const QString& name, const QString& text);
    static std::optional<QString> readOneText(const QString& keyPath, const QString& name);

    // The INI file of the process. An empty path restores the default: the
    // QDX_SETTINGS_FILE environment variable when set, else terminal.ini in a
    // "qdx" folder of the user's configuration directory.
    static void setStoreFile(const QString& path);
    static QString storeFile();

    // Replaces the reporter of open failures (an empty one restores the
    // default, a warning in the log) and re-arms the once-per-process report.
    static void setErrorReporter(ErrorReporter reporter);

private:
    bool usable() const { return open_ && settings_ != nullptr; }
    bool writable() const { return usable() && !readOnly_; }
    bool accepted() const;

    QString keyPath_;
    QString group_;
    bool readOnly_;
    bool open_ = false;
    std::unique_ptr<QSettings> settings_;
};

} // namespace qdx
