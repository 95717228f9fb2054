/*
 * Tests C_REGISTER, a key and value store in an INI file whose key paths use backslashes. It
 * checks that text and binary values survive a trip through the file and stay distinct from each
 * other. It checks that value names that could reach another key are refused, and that read-only
 * objects neither write nor create anything. It also covers deleting subkeys, owner-only file
 * modes, a store that cannot be written (reported once), and choosing the store file by override
 * or environment variable. Each test works on the store file the SettingsStoreTest fixture
 * provides.
 */
#include "core/settings/c_register.h"
#include "settings_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qdx::test {
namespace {

const QString kAppKey = QStringLiteral("Software\\QDX\\Kelv_RBFS");
const QString kCommonKey = kAppKey + QStringLiteral("\\Common");

class RegisterTest : public SettingsStoreTest {
protected:
    // Points the store at a copy of the file, so reads parse what was really
    // written instead of QSettings' in-process cache.
    void reloadFromDisk()
    {
        // Each reload gets a new numbered name because QFile::copy will not overwrite an existing
        // file, so a second reload in the same test would otherwise fail.
        const QString copy = dir_.filePath(QStringLiteral("reloaded%1.ini").arg(++reloads_));
        ASSERT_TRUE(QFile::copy(storePath(), copy));
        // Every C_REGISTER object created after this reads the copy, not the file the writes went
        // to.
        C_REGISTER::setStoreFile(copy);
    }

    int reloads_ = 0;
};

TEST_F(RegisterTest, TextValuesRoundTripThroughTheFile)
{
    // Each text would be changed by a naive INI encoding: the empty string, commas and semicolons,
    // edge spaces, QSettings' own @ByteArray marker, and newlines, tabs, quotes, equals signs and
    // backslashes.
    const QStringList texts{
        QStringLiteral("plain"),
        QStringLiteral("測試帳號 简体"),
        QString(),
        QStringLiteral("calc,/usr/bin/calc,/home/u;notes,/usr/bin/ed,/tmp;"),
        QStringLiteral("  padded  "),
        QStringLiteral("@ByteArray(not binary)"),
        QStringLiteral("line1\nline2\t\"quoted\" = \\back"),
    };
    {
        // The braces end the writing object's life before reloadFromDisk copies the file.
        C_REGISTER key(kCommonKey, false);
        ASSERT_TRUE(key.isOpen());
        for (int i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(key.writeText(QStringLiteral("T%1").arg(i), texts[i]));
    }
    reloadFromDisk();
    const C_REGISTER key(kCommonKey, true);
    ASSERT_TRUE(key.isOpen());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QString name = QStringLiteral("T%1").arg(i);
        EXPECT_EQ(key.readText(name), texts[i]);
        // For text, the size is the UTF-8 byte count plus one, so "plain" gives 6 and the empty
        // string gives 1.
        EXPECT_EQ(key.sizeOfValue(name), texts[i].toUtf8().size() + 1);
        // A text value is never handed out as binary, even when the capacity is large enough.
        EXPECT_FALSE(key.readBinary(name, 1000).has_value());
    }
    // An absent value gives nullopt and size 0, which tells it apart from empty text, whose size
    // is 1.
    EXPECT_FALSE(key.readText(QStringLiteral("Absent")).has_value());
    EXPECT_EQ(key.sizeOfValue(QStringLiteral("Absent")), 0);
}

TEST_F(RegisterTest, BinaryValuesRoundTripAndStayDistinctFromText)
{
    // All 256 byte values, including zero and bytes that are not valid UTF-8.
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));
    {
        C_REGISTER key(kAppKey, false);
        ASSERT_TRUE(key.writeBinary(QStringLiteral("All"), allBytes));
        // An empty binary value still exists, as the hasValue check further down confirms.
        ASSERT_TRUE(key.writeBinary(QStringLiteral("Empty"), QByteArray()));
        ASSERT_TRUE(key.writeText(QStringLiteral("Text"), QStringLiteral("1234")));
    }
    reloadFromDisk();
    const C_REGISTER key(kAppKey, true);
    EXPECT_EQ(key.readBinary(QStringLiteral("All"), 256), allBytes);
    // Binary size is the exact byte count, with none of the extra byte that text sizes carry.
    EXPECT_EQ(key.sizeOfValue(QStringLiteral("All")), 256);
    EXPECT_EQ(key.readBinary(QStringLiteral("Empty"), 0), QByteArray());
    EXPECT_TRUE(key.hasValue(QStringLiteral("Empty")));
    EXPECT_FALSE(key.readText(QStringLiteral("All")).has_value());
    // "1234" is stored as text, so it is not returned as binary even though its bytes would fit.
    EXPECT_FALSE(key.readBinary(QStringLiteral("Text"), 100).has_value());
}

TEST_F(RegisterTest, BinaryLargerThanCapacityIsRefused)
{
    C_REGISTER key(kAppKey, false);
    ASSERT_TRUE(key.writeBinary(QStringLiteral("SIP"), QByteArray("\x01\x02\x03\x04\x05", 5)));
    ASSERT_TRUE(key.writeBinary(QStringLiteral("SIP4"), QByteArray("\x01\x02\x03\x04", 4)));
    // The capacity is an upper bound: a five-byte value asked for with capacity 4 is refused
    // whole, not cut short.
    EXPECT_FALSE(key.readBinary(QStringLiteral("SIP"), 4).has_value());
    EXPECT_EQ(key.readBinary(QStringLiteral("SIP"), 5)->size(), 5);
    EXPECT_EQ(key.readBinary(QStringLiteral("SIP4"), 4)->size(), 4);
    // A negative capacity is refused even for a value of size 4.
    EXPECT_FALSE(key.readBinary(QStringLiteral("SIP4"), -1).has_value());
}

TEST_F(RegisterTest, ValueNamesWithCommasAndCjkRoundTrip)
{
    const QString strategyKey = kAppKey + QStringLiteral("\\W1\\DecisionSetup");
    // The names hold commas, CJK characters, spaces, an equals sign and a semicolon, all special
    // in INI key syntax, and "General" matches the name QSettings uses for its top-level group.
    const QStringList names{QStringLiteral("1,600000"), QStringLiteral("176,IF0001"),
                            QStringLiteral("96,2330"), QStringLiteral("名稱 a=b;c"),
                            QStringLiteral("General")};
    {
        C_REGISTER key(strategyKey, false);
        for (const auto& name : names)
            ASSERT_TRUE(key.writeBinary(name, name.toUtf8()));
    }
    reloadFromDisk();
    const C_REGISTER key(strategyKey, true);
    QStringList listed = key.valueNames();
    listed.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(listed, expected);
    for (const auto& name : names)
        EXPECT_EQ(key.readBinary(name, 100), name.toUtf8()) << name.toStdString();
}

TEST_F(RegisterTest, NamesThatWouldReachAnotherKeyAreRefused)
{
    C_REGISTER key(kCommonKey, false);
    // A name containing either separator would address a different key, and an empty name
    // addresses no value at all, so all three are refused for both writing and reading.
    for (const QString name : {QStringLiteral("a/b"), QStringLiteral("a\\b"), QString()}) {
        EXPECT_FALSE(key.writeText(name, QStringLiteral("x")));
        EXPECT_FALSE(key.writeBinary(name, "x"));
        EXPECT_FALSE(key.readText(name).has_value());
    }
    // Nothing was created by the refused calls, neither a value nor a subkey.
    EXPECT_TRUE(key.valueNames().isEmpty());
    EXPECT_TRUE(key.subkeyNames().isEmpty());
}

TEST_F(RegisterTest, ReadOnlyObjectWritesNothing)
{
    ASSERT_TRUE(C_REGISTER::writeOneText(kCommonKey, QStringLiteral("UserID"), QStringLiteral("demo")));
    // A byte snapshot of the file, so that any write at all would show up in the comparison below.
    const QByteArray before = fileContents();

    C_REGISTER key(kCommonKey, true);
    ASSERT_TRUE(key.isOpen());
    EXPECT_FALSE(key.writeText(QStringLiteral("UserID"), QStringLiteral("other")));
    EXPECT_FALSE(key.writeText(QStringLiteral("New"), QStringLiteral("x")));
    EXPECT_FALSE(key.writeBinary(QStringLiteral("Bin"), "x"));
    EXPECT_FALSE(key.removeValue(QStringLiteral("UserID")));
    // A temporary read-only object for the parent key cannot delete its subkey either.
    EXPECT_FALSE(C_REGISTER(kAppKey, true).deleteSubkey(QStringLiteral("Common")));

    EXPECT_EQ(C_REGISTER::readOneText(kCommonKey, QStringLiteral("UserID")), QStringLiteral("demo"));
    EXPECT_EQ(fileContents(), before);
}

TEST_F(RegisterTest, ReadOnlyObjectCreatesNothing)
{
    // This folder does not exist yet, and opening read-only must not create it.
    const QString folder = dir_.filePath(QStringLiteral("fresh"));
    C_REGISTER::setStoreFile(folder + QStringLiteral("/terminal.ini"));
    {
        const C_REGISTER key(kCommonKey, true);
        // A read-only open of a store file that is missing reports the key as not open.
        EXPECT_FALSE(key.isOpen());
        EXPECT_FALSE(key.readText(QStringLiteral("UserID")).has_value());
        EXPECT_EQ(C_REGISTER::readOneText(kAppKey, QStringLiteral("Version")), std::nullopt);
    }
    // Reading did not create the folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A missing store is normal and does not produce an error report.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(RegisterTest, ReadOnlyOpenMeansTheKeyExists)
{
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey + QStringLiteral("\\W2"), QStringLiteral("Left"),
                                         QStringLiteral("0")));
    // The key has no values of its own and holds only the W2 subkey, yet it counts as existing.
    EXPECT_TRUE(C_REGISTER(kAppKey, true).isOpen());   // holds only a subkey
    EXPECT_TRUE(C_REGISTER(kAppKey + QStringLiteral("\\W2"), true).isOpen());
    EXPECT_FALSE(C_REGISTER(kAppKey + QStringLiteral("\\W3"), true).isOpen());
    // Doubled and trailing separators name the same key.
    EXPECT_TRUE(C_REGISTER(QStringLiteral("Software\\\\QDX\\Kelv_RBFS\\W2\\"), true).isOpen());
}

// The setup is a value and a subkey both named W1 under the same key, a nested W1\DecisionSetup,
// and a sibling W2.
TEST_F(RegisterTest, DeleteSubkeyRemovesItsTreeOnly)
{
    C_REGISTER app(kAppKey, false);
    ASSERT_TRUE(app.writeText(QStringLiteral("W1"), QStringLiteral("a value named like the subkey")));
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey + QStringLiteral("\\W1"), QStringLiteral("Left"),
                                         QStringLiteral("10")));
    ASSERT_TRUE(C_REGISTER(kAppKey + QStringLiteral("\\W1\\DecisionSetup"), false)
                    .writeBinary(QStringLiteral("1,600000"), "block"));
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey + QStringLiteral("\\W2"), QStringLiteral("Left"),
                                         QStringLiteral("20")));

    // A relative path with a separator deletes only the nested key and leaves W1's own values.
    EXPECT_TRUE(app.deleteSubkey(QStringLiteral("W1\\DecisionSetup")));
    EXPECT_FALSE(C_REGISTER(kAppKey + QStringLiteral("\\W1\\DecisionSetup"), true).isOpen());
    EXPECT_EQ(C_REGISTER::readOneText(kAppKey + QStringLiteral("\\W1"), QStringLiteral("Left")),
              QStringLiteral("10"));

    // Deleting W1 removes its whole subtree but not the value of the same name on the parent, nor
    // the sibling W2.
    EXPECT_TRUE(app.deleteSubkey(QStringLiteral("W1")));
    EXPECT_FALSE(C_REGISTER(kAppKey + QStringLiteral("\\W1"), true).isOpen());
    EXPECT_EQ(app.readText(QStringLiteral("W1")), QStringLiteral("a value named like the subkey"));
    EXPECT_EQ(C_REGISTER::readOneText(kAppKey + QStringLiteral("\\W2"), QStringLiteral("Left")),
              QStringLiteral("20"));
    // Deleting a subkey that is absent counts as success, while an empty name is refused.
    EXPECT_TRUE(app.deleteSubkey(QStringLiteral("NeverThere")));
    EXPECT_FALSE(app.deleteSubkey(QString()));

    // Removing the value keeps the same-named subkey.
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey + QStringLiteral("\\W1"), QStringLiteral("Top"),
                                         QStringLiteral("5")));
    // This is the reverse of the case above: removing the value leaves the subkey of the same name
    // untouched.
    EXPECT_TRUE(app.removeValue(QStringLiteral("W1")));
    EXPECT_FALSE(app.hasValue(QStringLiteral("W1")));
    EXPECT_EQ(C_REGISTER::readOneText(kAppKey + QStringLiteral("\\W1"), QStringLiteral("Top")),
              QStringLiteral("5"));
}

TEST_F(RegisterTest, StoreFileIsPrivateToTheUser)
{
    // Neither the nested folders nor the file exist yet; the first write creates them.
    const QString folder = dir_.filePath(QStringLiteral("config/qdx"));
    const QString path = folder + QStringLiteral("/terminal.ini");
    C_REGISTER::setStoreFile(path);
    ASSERT_TRUE(C_REGISTER::writeOneText(kCommonKey, QStringLiteral("UserID"), QStringLiteral("demo")));
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr auto anyGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    // Of the read, write and execute bits, the file keeps exactly read and write for its owner.
    EXPECT_EQ(QFile::permissions(path) & (ownerOnly | anyGroupOrOther), ownerOnly);
    // The created folders give no access at all to the group or to others.
    EXPECT_FALSE(QFile::permissions(folder) & anyGroupOrOther);
    // Rewriting the file keeps its mode.
    ASSERT_TRUE(C_REGISTER::writeOneText(kCommonKey, QStringLiteral("UserID"), QStringLiteral("again")));
    EXPECT_EQ(QFile::permissions(path) & (ownerOnly | anyGroupOrOther), ownerOnly);

    // A file another program created readable for everyone is tightened.
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther));
    // Merely opening the store for writing tightens the mode, before any value is written.
    ASSERT_TRUE(C_REGISTER(kCommonKey, false).isOpen());
    EXPECT_EQ(QFile::permissions(path) & (ownerOnly | anyGroupOrOther), ownerOnly);
}

TEST_F(RegisterTest, UnwritableStoreIsClosedAndReportedOnce)
{
    // The tests run as root, where permission bits do not stop a write; a
    // parent that is a regular file does.
    const QString blocker = dir_.filePath(QStringLiteral("not-a-folder"));
    {
        // Creates an empty regular file, which then stands where a parent folder of the store path
        // would have to be.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    C_REGISTER::setStoreFile(blocker + QStringLiteral("/terminal.ini"));

    // Reading a store that is not there is normal and reports nothing.
    EXPECT_FALSE(C_REGISTER::readOneText(kAppKey, QStringLiteral("Version")).has_value());
    EXPECT_TRUE(reports_.isEmpty());

    // Three separate objects fail, then a static write fails too, and together they add only one
    // report.
    for (int attempt = 0; attempt < 3; ++attempt) {
        C_REGISTER key(kAppKey, false);
        EXPECT_FALSE(key.isOpen());
        EXPECT_FALSE(key.writeText(QStringLiteral("Version"), QStringLiteral("3.0292")));
        EXPECT_FALSE(key.writeBinary(QStringLiteral("SIP"), "1234"));
        EXPECT_FALSE(key.readText(QStringLiteral("Version")).has_value());
        EXPECT_EQ(key.sizeOfValue(QStringLiteral("Version")), 0);
        // A failed store also refuses to delete a subkey.
        EXPECT_FALSE(key.deleteSubkey(QStringLiteral("Provider")));
    }
    EXPECT_FALSE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("Version"), QStringLiteral("x")));
    // The report text is checked exactly.
    EXPECT_EQ(reports_, QStringList{QStringLiteral("Register Open ERROR !!!")});

    // A store that works again opens normally.
    C_REGISTER::setStoreFile(storePath());
    EXPECT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("Version"), QStringLiteral("x")));
    // A successful open adds no report, so the count stays at the single failure report.
    EXPECT_EQ(reports_.size(), 1);
}

TEST_F(RegisterTest, EnvironmentVariableChoosesTheFileWhenNoOverrideIsSet)
{
    const QString path = dir_.filePath(QStringLiteral("from-env.ini"));
    // An empty override counts as no override, so the environment variable decides.
    C_REGISTER::setStoreFile(QString());
    qputenv("QDX_SETTINGS_FILE", path.toUtf8());
    // The environment path is used exactly as given.
    EXPECT_EQ(C_REGISTER::storeFile(), path);
    EXPECT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("Version"), QStringLiteral("1")));
    qunsetenv("QDX_SETTINGS_FILE");
    EXPECT_TRUE(QFileInfo(path).isFile());
    // With neither an override nor the variable set, the default path ends in qdx/terminal.ini.
    EXPECT_TRUE(C_REGISTER::storeFile().endsWith(QStringLiteral("/qdx/terminal.ini")));
}

} // namespace
} // namespace qdx::test
