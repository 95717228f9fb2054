/*
 * Checks the scramblers that hide stored values and where their keys come from. One family adds an
 * addend and then XORs a mask, another only XORs, and a third turns scrambled bytes into text that
 * fits a settings file. The scrambled text is also written through the INI store and read back
 * from a copy of the file. The keys come from loadScrambleKeys, which starts from
 * kDemoScrambleKeys and replaces each field that the store names with a valid number.
 */
#include "core/settings/c_register.h"
#include "core/settings/scramble_settings.h"
#include "core/settings/stored_value_scrambler.h"
#include "settings_test_fixture.h"

namespace qdx::test {
namespace {

const QString kAppKey = QStringLiteral("Software\\QDX\\Velmar");

// Returns the 256 byte values in order, so each index equals its value and stored[250] is the
// scrambled form of byte 250.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

TEST(StoredValueScramblerTest, EveryPairRoundTripsAllBytes)
{
    const ScrambleKeys k = kDemoScrambleKeys;
    // The configured pairs are tested together with the two extreme pairs.
    const AddXorKey pairs[] = {k.domain, k.password, k.file, {0, 0}, {0xFF, 0xFF}};
    for (const auto& key : pairs) {
        // Prints the addend and mask as numbers so a failing pair can be identified.
        SCOPED_TRACE(testing::Message() << int(key.addend) << "/" << int(key.mask));
        // Example for the pair {0xFF, 0xFF}: byte 250 becomes (250 + 255) mod 256 = 249, and 249
        // XOR 255 = 6.
        const QByteArray stored = addXor(allBytes(), key);
        EXPECT_EQ(unAddXor(stored, key), allBytes());
        // ((b + A) mod 256) XOR X, checked on a byte that wraps.
        EXPECT_EQ(quint8(stored[250]), quint8(quint8(250 + key.addend) ^ key.mask));
    }
    // These masks are XOR only, so applying one twice restores the input, and 'A' (0x41) becomes
    // 0x41 XOR mask.
    for (const uint8_t mask : {k.proxyPasswordMask, k.legacyPasswordMask}) {
        EXPECT_EQ(xorMask(xorMask(allBytes(), mask), mask), allBytes());
        EXPECT_EQ(quint8(xorMask(QByteArray(1, char(0x41)), mask)[0]), quint8(0x41 ^ mask));
    }
}

TEST(StoredValueScramblerTest, ScrambledTextRejectsForeignCharactersAndInvalidUtf8)
{
    // A character that no scrambled byte can stand for makes unscrambling give no value rather
    // than a guess.
    EXPECT_FALSE(unscrambleTextXor(QStringLiteral("密"), 0x5A).has_value());
    // 0xFF alone is no UTF-8.
    EXPECT_FALSE(unscrambleTextXor(scrambledBytesToText(xorMask("\xFF", 0x5A)), 0x5A).has_value());
    // The text passes through UTF-8 bytes, so the umlauts come back unchanged.
    EXPECT_EQ(unscrambleTextXor(scrambleTextXor(QStringLiteral("pässwörd"), 0x5A), 0x5A),
              QStringLiteral("pässwörd"));
}

TEST_F(SettingsStoreTest, ScrambledTextSurvivesTheFileForEveryByte)
{
    // Every byte value, including 0 and control bytes, has to survive as text in the INI file.
    const QString stored = scrambledBytesToText(allBytes());
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("Connect_1"), stored));
    const QString copy = dir_.filePath(QStringLiteral("copy.ini"));
    ASSERT_TRUE(QFile::copy(storePath(), copy));
    // The store is pointed at a copy of the file, so the value is read from disk and not from what
    // was just written.
    C_REGISTER::setStoreFile(copy);
    const auto read = C_REGISTER::readOneText(kAppKey, QStringLiteral("Connect_1"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(scrambledBytesFromText(*read), allBytes());
}

TEST_F(SettingsStoreTest, ScrambleKeysDefaultAndOverride)
{
    // When the store names no keys, the demo keys are used.
    EXPECT_EQ(loadScrambleKeys(kAppKey), kDemoScrambleKeys);

    C_REGISTER key(kAppKey, false);
    ASSERT_TRUE(key.writeText(QStringLiteral("LinkAddend"), QStringLiteral("1")));
    ASSERT_TRUE(key.writeText(QStringLiteral("LinkMaskUp"), QStringLiteral("255")));
    ASSERT_TRUE(key.writeText(QStringLiteral("LinkMaskDown"), QStringLiteral("0")));
    // Spaces around a number are trimmed, and keys that are not written keep their demo values.
    ASSERT_TRUE(key.writeText(QStringLiteral("FileAddend"), QStringLiteral(" 17 ")));
    ASSERT_TRUE(key.writeText(QStringLiteral("FileMask"), QStringLiteral("34")));
    ASSERT_TRUE(key.writeText(QStringLiteral("RankingAddend"), QStringLiteral("5")));
    ASSERT_TRUE(key.writeText(QStringLiteral("RankingMask"), QStringLiteral("6")));
    ScrambleKeys expected = kDemoScrambleKeys;
    expected.link = {.addend = 1, .maskUp = 255, .maskDown = 0};
    expected.file = {.addend = 17, .mask = 34};
    expected.rankingUp = {.addend = 5, .mask = 6};
    EXPECT_EQ(loadScrambleKeys(kAppKey), expected);
}

TEST_F(SettingsStoreTest, InvalidScrambleKeyOverridesAreIgnored)
{
    C_REGISTER key(kAppKey, false);
    // The values cover out of range, negative, hex, empty, letters and a decimal, and each one is
    // rejected.
    const char* const invalid[] = {"256", "-1", "0x10", "", "abc", "12.5"};
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(key.writeText(QStringLiteral("LinkAddend"), QString::fromLatin1(text)));
        // A binary value in place of text is also ignored.
        ASSERT_TRUE(key.writeBinary(QStringLiteral("FileMask"), QByteArray(1, char(7))));
        ASSERT_TRUE(key.writeText(QStringLiteral("FileAddend"), QStringLiteral("9")));
        ScrambleKeys expected = kDemoScrambleKeys;
        expected.file.addend = 9;
        // The valid FileAddend still applies, so one bad field does not discard the others.
        EXPECT_EQ(loadScrambleKeys(kAppKey), expected);
    }
}

} // namespace
} // namespace qdx::test
