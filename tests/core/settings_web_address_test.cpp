// The operator's values for server page addresses: demo values until the
// settings store names others, and a malformed key list changes nothing.
#include "core/settings/c_register.h"
#include "core/settings/web_address_settings.h"
#include "settings_test_fixture.h"

namespace qdx::test {
namespace {

const QString kAppKey = QStringLiteral("Software\\QDX\\Velmar");

TEST_F(SettingsStoreTest, WebAddressValuesDefaultAndOverride)
{
    WebAddressSettings loaded = loadWebAddressSettings(kAppKey);
    EXPECT_EQ(loaded.secrets.queryKeys, kDemoQueryKeys);
    EXPECT_EQ(loaded.secrets.signatureWord, QByteArray(kDemoSignatureWord));
    EXPECT_TRUE(loaded.bareCodeHost.isEmpty());

    // Nineteen numbers, a number out of range, a word: each is ignored.
    for (const char* bad : {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19",
                            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,256",
                            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,x"}) {
        ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("WebQueryKeys"), QString::fromLatin1(bad)));
        EXPECT_EQ(loadWebAddressSettings(kAppKey).secrets.queryKeys, kDemoQueryKeys) << bad;
    }

    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("WebQueryKeys"),
                                         QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,255")));
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("WebSignatureWord"), QStringLiteral("WORD")));
    ASSERT_TRUE(C_REGISTER::writeOneText(kAppKey, QStringLiteral("WebBareCodeHost"), QStringLiteral(" data.host ")));
    loaded = loadWebAddressSettings(kAppKey);
    EXPECT_EQ(loaded.secrets.queryKeys[0], (AddXorKey{1, 2}));
    EXPECT_EQ(loaded.secrets.queryKeys[9], (AddXorKey{19, 255}));
    EXPECT_EQ(loaded.secrets.signatureWord, QByteArray("WORD"));
    EXPECT_EQ(loaded.bareCodeHost, QStringLiteral("data.host"));
}

} // namespace
} // namespace qdx::test
