#include "core/settings/c_register.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QVariant>
#include <mutex>
#include <utility>
#include <vector>

namespace qdx {

namespace {

Q_LOGGING_CATEGORY(lcRegister, "qdx.settings")

struct StoreState {
    std::mutex mutex;
    QString storeFile;
    C_REGISTER::ErrorReporter reporter;
    bool reported = false;
};

StoreState& storeState()
{
    static StoreState state;
    return state;
}

void reportOpenFailure(const QString& path)
{
    C_REGISTER::ErrorReporter reporter;
    {
        auto& state = storeState();
        std::lock_guard lock(state.mutex);
        if (state.reported)
            return;
        state.reported = true;
        reporter = state.reporter;
    }
    qCWarning(lcRegister).noquote() << "settings store cannot be written:" << path;
    const QString message = QString::fromLatin1(C_REGISTER::kOpenErrorMessage);
    if (reporter)
        reporter(message);
    else
        qCWarning(lcRegister).noquote() << message;
}

// Key paths use backslashes like registry paths; QSettings groups use '/'.
QString pathToGroup(const QString& path)
{
    QStringList parts;
    for (const auto& part : QStringView(path).split(u'\\', Qt::SkipEmptyParts)) {
        for (const auto& piece : part.split(u'/', Qt::SkipEmptyParts))
            parts.append(piece.toString());
    }
    return parts.join(u'/');
}

// A value name is one level: a separator would reach into another key.
bool validValueName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kGroupOrOther =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Creates the store's folder (owner-only when new) and the file itself with
// mode 0600, before QSettings would create it with the default mode. The file
// holds the list of external programs the terminal runs, so it must not be
// writable, or readable, by other users; an existing file is tightened too.
bool prepareStoreFile(const QString& path)
{
    const QFileInfo info(path);
    const QString dirPath = info.absolutePath();
    if (!QFileInfo(dirPath).isDir()) {
        if (QFileInfo::exists(dirPath) || !QDir().mkpath(dirPath))
            return false;
        QFile::setPermissions(dirPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
    }
    QFile file(path);
    if (!info.exists()) {
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            return true;
        // Another process may have created it meanwhile.
        if (!QFileInfo(path).isFile())
            return false;
    } else if (!info.isFile()) {
        return false;
    }
    if (file.permissions() & kGroupOrOther)
        file.setPermissions(kOwnerOnly);
    return true;
}

} // namespace

C_REGISTER::C_REGISTER(const QString& keyPath, bool readOnly)
    : keyPath_(keyPath), group_(pathToGroup(keyPath)), readOnly_(readOnly)
{
    const QString path = storeFile();
    if (group_.isEmpty() || path.isEmpty()) {
        if (!readOnly_)
            reportOpenFailure(path);
        return;
    }
    if (readOnly_) {
        // Never create anything: no file means no key.
        if (!QFileInfo(path).isFile())
            return;
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        if (settings_->status() != QSettings::NoError)
            return;
        settings_->beginGroup(group_);
        open_ = !settings_->childKeys().isEmpty() || !settings_->childGroups().isEmpty();
        return;
    }
    if (!prepareStoreFile(path)) {
        reportOpenFailure(path);
        return;
    }
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Every save writes a new file beside the old one, syncs it to disk and
    // renames it over the old one, so a crash or power loss mid-save leaves
    // the previous settings whole. Where that is impossible (a folder we may
    // not create files in) the save fails and flush() says so, rather than
    // falling back to rewriting the file in place.
    settings_->setAtomicSyncRequired(true);
    if (settings_->status() != QSettings::NoError || !settings_->isWritable()) {
        settings_.reset();
        reportOpenFailure(path);
        return;
    }
    settings_->beginGroup(group_);
    open_ = true;
}

C_REGISTER::~C_REGISTER()
{
    flush();
}

bool C_REGISTER::accepted() const
{
    return settings_->status() == QSettings::NoError;
}

bool C_REGISTER::flush()
{
    if (!writable())
        return false;
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

qsizetype C_REGISTER::sizeOfValue(const QString& name) const
{
    if (!usable() || !validValueName(name))
        return 0;
    const QVariant value = settings_->value(name);
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray().size();
    case QMetaType::QString:
    case QMetaType::QStringList:
        return readText(name).value_or(QString()).toUtf8().size() + 1;
    default:
        return 0;
    }
}

bool C_REGISTER::hasValue(const QString& name) const
{
    if (!usable() || !validValueName(name))
        return false;
    const int type = settings_->value(name).typeId();
    return type == QMetaType::QString || type == QMetaType::QStringList
        || type == QMetaType::QByteArray;
}

std::optional<QString> C_REGISTER::readText(const QString& name) const
{
    if (!usable() || !validValueName(name))
        return std::nullopt;
    const QVariant value = settings_->value(name);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        // An edited file may hold an unquoted "a,b", which QSettings reads as a list.
        return value.toStringList().join(u',');
    default:
        return std::nullopt;
    }
}

bool C_REGISTER::writeText(const QString& name, const QString& text)
{
    if (!writable() || !validValueName(name))
        return false;
    settings_->setValue(name, text);
    return accepted();
}

std::optional<QByteArray> C_REGISTER::readBinary(const QString& name, qsizetype capacity) const
{
    if (!usable() || !validValueName(name))
        return std::nullopt;
    const QVariant value = settings_->value(name);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    QByteArray bytes = value.toByteArray();
    if (bytes.size() > capacity)
        return std::nullopt;
    return bytes;
}

bool C_REGISTER::writeBinary(const QString& name, const QByteArray& bytes)
{
    if (!writable() || !validValueName(name))
        return false;
    settings_->setValue(name, bytes);
    return accepted();
}

bool C_REGISTER::removeValue(const QString& name)
{
    if (!writable() || !validValueName(name))
        return false;
    // QSettings::remove also drops a subkey of the same name; keep its contents.
    std::vector<std::pair<QString, QVariant>> subkeyValues;
    if (settings_->childGroups().contains(name)) {
        settings_->beginGroup(name);
        for (const QString& key : settings_->allKeys())
            subkeyValues.emplace_back(name + u'/' + key, settings_->value(key));
        settings_->endGroup();
    }
    settings_->remove(name);
    for (const auto& [key, value] : subkeyValues)
        settings_->setValue(key, value);
    return accepted() && !settings_->contains(name);
}

bool C_REGISTER::deleteSubkey(const QString& name)
{
    const QString group = pathToGroup(name);
    if (!writable() || group.isEmpty())
        return false;
    // QSettings::remove also drops a value at that path; a registry key and a
    // value of one name are unrelated, so the value stays.
    const QVariant sameNamedValue = settings_->value(group);
    settings_->remove(group);
    if (sameNamedValue.isValid())
        settings_->setValue(group, sameNamedValue);
    if (!accepted())
        return false;
    settings_->beginGroup(group);
    const bool gone = settings_->childKeys().isEmpty() && settings_->childGroups().isEmpty();
    settings_->endGroup();
    return gone;
}

QStringList C_REGISTER::valueNames() const
{
    return usable() ? settings_->childKeys() : QStringList();
}

QStringList C_REGISTER::subkeyNames() const
{
    return usable() ? settings_->childGroups() : QStringList();
}

bool C_REGISTER::writeOneText(const QString& keyPath, const QString& name, const QString& text)
{
    C_REGISTER key(keyPath, false);
    return key.writeText(name, text) && key.flush();
}

std::optional<QString> C_REGISTER::readOneText(const QString& keyPath, const QString& name)
{
    const C_REGISTER key(keyPath, true);
    return key.readText(name);
}

void C_REGISTER::setStoreFile(const QString& path)
{
    auto& state = storeState();
    std::lock_guard lock(state.mutex);
    state.storeFile = path;
}

QString C_REGISTER::storeFile()
{
    {
        auto& state = storeState();
        std::lock_guard lock(state.mutex);
        if (!state.storeFile.isEmpty())
            return QFileInfo(state.storeFile).absoluteFilePath();
    }
    const QString fromEnvironment = qEnvironmentVariable("QDX_SETTINGS_FILE");
    if (!fromEnvironment.isEmpty())
        return QFileInfo(fromEnvironment).absoluteFilePath();
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (configDir.isEmpty())
        return QString();
    return configDir + QStringLiteral("/qdx/terminal.ini");
}

void C_REGISTER::setErrorReporter(ErrorReporter reporter)
{
    auto& state = storeState();
    std::lock_guard lock(state.mutex);
    state.reporter = std::move(reporter);
    state.reported = false;
}

} // namespace qdx
