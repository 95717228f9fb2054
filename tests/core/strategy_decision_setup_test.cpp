// The 72-byte strategy block: its exact byte layout, what a damaged stored
// value turns into, and its place in the settings store per window and
// instrument.
#include "core/strategy/decision_setup.h"
#include "core/settings/c_register.h"
#include "settings_test_fixture.h"

#include <QtEndian>
#include <cmath>
#include <limits>

namespace qdx::test {
namespace {

using Block = DECITION_SETUP;

// Every field distinct from its creation value and from its neighbours.
const QByteArray kFixture = QByteArray::fromHex(
    "01"                                   // 0  swingOn
    "00"                                   // 1  cueOn
    "44332211"                             // 2  strategyNo 0x11223344
    "feffffff"                             // 6  samplingSeconds -2
    "000000000000d03f"                     // 10 swingFactor 0.25
    "01" "00" "01"                         // 18 stopLoss enabled, reseed, reverse
    "31322e35000000000000000000000000"     // 21 amountText "12.5"
    "000000000000e03f"                     // 37 reseedFactor 0.5
    "00" "01" "00"                         // 45 stopProfit enabled, reseed, reverse
    "33303000000000000000000000000000"     // 48 amountText "300"
    "0000000000000040");                   // 64 reseedFactor 2.0

// Views the first Block::kSize bytes of a QByteArray as a fixed-size byte span without copying.
// The array must hold at least that many bytes, which is why the round-trip test asserts the
// fixture's size first.
std::span<const std::byte, Block::kSize> asBlock(const QByteArray& bytes)
{
    return std::span<const std::byte, Block::kSize>(
        reinterpret_cast<const std::byte*>(bytes.constData()), Block::kSize);
}

// Copies the block's serialized bytes into a QByteArray so the tests can compare them as hex,
// which prints readable bytes when an expectation fails.
QByteArray toByteArray(const std::array<std::byte, Block::kSize>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Overwrites eight bytes at offset with the value in little-endian order, the order the fixture's
// doubles use. The array must already reach offset + 8.
void putDouble(QByteArray& bytes, qsizetype offset, double value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

TEST(DecisionSetupTest, FixtureBytesMapToTheirFieldsAndBack)
{
    ASSERT_EQ(kFixture.size(), 72);
    const Block setup = Block::fromBytes(asBlock(kFixture));
    EXPECT_TRUE(setup.swingOn);
    EXPECT_FALSE(setup.cueOn);
    EXPECT_EQ(setup.strategyNo, 0x11223344);
    EXPECT_EQ(setup.samplingSeconds, -2);
    EXPECT_EQ(setup.swingFactor, 0.25);
    EXPECT_TRUE(setup.stopLoss.enabled);
    EXPECT_FALSE(setup.stopLoss.reseed);
    EXPECT_TRUE(setup.stopLoss.reverse);
    EXPECT_EQ(setup.stopLoss.amountBytes(), "12.5");
    EXPECT_EQ(setup.stopLoss.reseedFactor, 0.5);
    EXPECT_FALSE(setup.stopProfit.enabled);
    EXPECT_TRUE(setup.stopProfit.reseed);
    EXPECT_FALSE(setup.stopProfit.reverse);
    EXPECT_EQ(setup.stopProfit.amountBytes(), "300");
    EXPECT_EQ(setup.stopProfit.reseedFactor, 2.0);

    // Writing the parsed block back must give the exact fixture bytes, so no field's encoding may
    // drop, shift or alter anything.
    EXPECT_EQ(toByteArray(setup.toBytes()).toHex(), kFixture.toHex());
}

TEST(DecisionSetupTest, CreationValuesAndTheirBytes)
{
    const Block setup;
    EXPECT_EQ(setup.strategyNo, 20);
    EXPECT_EQ(setup.samplingSeconds, 0);
    EXPECT_EQ(setup.swingFactor, 0.1);
    EXPECT_EQ(setup.stopLoss.reseedFactor, 0.1);
    EXPECT_EQ(setup.stopProfit.reseedFactor, 0.1);
    EXPECT_TRUE(setup.stopLoss.amountBytes().isEmpty());

    // The expected layout follows the fixture's offsets: two switch bytes, then strategyNo 20 and
    // samplingSeconds 0 as little-endian int32, then the factor. Each stop block follows with
    // three switch bytes and 16 text bytes, 19 zeros in all, before its reseed factor.
    const QByteArray tenth = QByteArray::fromHex("9a9999999999b93f");
    const QByteArray expected = QByteArray::fromHex("0000" "14000000" "00000000") + tenth
        + QByteArray(19, '\0') + tenth + QByteArray(19, '\0') + tenth;
    EXPECT_EQ(toByteArray(setup.toBytes()).toHex(), expected.toHex());
}

// A NaN or infinite factor reads back as the creation factor 0.1. An amount text that fills all 16
// bytes is cut to 15 characters with a NUL in the last byte, and a switch byte of 7 reads as on.
TEST(DecisionSetupTest, DamagedFieldsReadAsSafeValues)
{
    QByteArray bytes = kFixture;
    putDouble(bytes, Block::kSwingFactorOffset, std::numeric_limits<double>::quiet_NaN());
    putDouble(bytes, Block::kStopLossOffset + Block::StopBlock::kReseedFactorOffset,
              std::numeric_limits<double>::infinity());
    putDouble(bytes, Block::kStopProfitOffset + Block::StopBlock::kReseedFactorOffset,
              -std::numeric_limits<double>::infinity());
    // An amount text without its NUL, and a switch byte that is neither 0 nor 1.
    bytes.replace(Block::kStopLossOffset + Block::StopBlock::kAmountTextOffset, 16, QByteArray(16, '9'));
    bytes[Block::kCueOnOffset] = char(7);

    const Block setup = Block::fromBytes(asBlock(bytes));
    EXPECT_EQ(setup.swingFactor, 0.1);
    EXPECT_EQ(setup.stopLoss.reseedFactor, 0.1);
    EXPECT_EQ(setup.stopProfit.reseedFactor, 0.1);
    EXPECT_EQ(setup.strategyNo, 0x11223344);   // the sound fields are kept
    EXPECT_EQ(setup.stopLoss.amountBytes(), QByteArray(15, '9'));
    EXPECT_EQ(setup.stopLoss.amountText.back(), '\0');
    EXPECT_TRUE(setup.cueOn);

    // Writing the repaired block normalises the damage: the switch is written as 1, and the amount
    // text's last byte stays NUL.
    const QByteArray written = toByteArray(setup.toBytes());
    EXPECT_EQ(written[Block::kCueOnOffset], char(1));
    EXPECT_EQ(written[Block::kStopLossOffset + Block::StopBlock::kAmountTextOffset + 15], '\0');
}

// The amount text has 16 bytes with room kept for its NUL, so 15 characters fit and 16 are
// refused, leaving the earlier text in place. After a shorter text the byte past it reads NUL, so
// the longer old text cannot show through.
TEST(DecisionSetupTest, AmountTextMustLeaveRoomForItsNul)
{
    Block::StopBlock stop;
    EXPECT_TRUE(stop.setAmountText("123456789012345"));
    EXPECT_EQ(stop.amountBytes(), "123456789012345");
    EXPECT_FALSE(stop.setAmountText("1234567890123456"));
    EXPECT_EQ(stop.amountBytes(), "123456789012345");
    EXPECT_TRUE(stop.setAmountText("7"));
    EXPECT_EQ(stop.amountBytes(), "7");
    EXPECT_EQ(stop.amountText[1], '\0');
}

// The settings root under which each window keeps its blocks. The store test reads window 1's
// block from kAppKey followed by \W1\DecisionSetup.
const QString kAppKey = QStringLiteral("Software\\QDX\\Kelv_RBFS");

class DecisionSetupStoreTest : public SettingsStoreTest {
protected:
    // A failed setRawCode is reported as a test failure, but the stock is still returned.
    static STOCK_NAME instrument(uint16_t kind, const char* rawCode)
    {
        STOCK_NAME stock;
        stock.kind = kind;
        EXPECT_TRUE(stock.setRawCode(rawCode));
        return stock;
    }

    // Starts from the fixture and changes only strategyNo, so each stored block can be told apart
    // by that number.
    static Block edited(int32_t strategyNo)
    {
        Block setup = Block::fromBytes(asBlock(kFixture));
        setup.strategyNo = strategyNo;
        return setup;
    }

    // Writes raw bytes under a window's key, bypassing storeDecisionSetup, so tests can plant
    // values of the wrong size or content.
    void storeRaw(int tag, const QString& name, const QByteArray& bytes)
    {
        C_REGISTER key(decisionSetupKey(kAppKey, tag), false);
        ASSERT_TRUE(key.writeBinary(name, bytes));
    }

    const STOCK_NAME tsmc_ = instrument(96, "2330");
};

TEST_F(DecisionSetupStoreTest, StoredBlockIsReadBackFromItsKeyAndValueName)
{
    // With nothing stored, loading gives the creation values.
    EXPECT_EQ(loadDecisionSetup(kAppKey, 1, tsmc_), Block{});

    const Block setup = edited(35);
    ASSERT_TRUE(storeDecisionSetup(kAppKey, 1, tsmc_, setup));
    EXPECT_EQ(loadDecisionSetup(kAppKey, 1, tsmc_), setup);

    // The block is stored as a binary value named after the instrument's kind and raw code,
    // "96,2330", under the window's DecisionSetup key.
    const C_REGISTER key(kAppKey + QStringLiteral("\\W1\\DecisionSetup"), true);
    const auto stored = key.readBinary(QStringLiteral("96,2330"), 1000);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toHex(), toByteArray(setup.toBytes()).toHex());
}

// Only a binary value of exactly 72 bytes is read. A 71-byte value, a 73-byte value, an empty
// value and the fixture written as hex text all load as the creation values.
TEST_F(DecisionSetupStoreTest, ValuesOfAnyOtherSizeOrTypeGiveTheCreationValues)
{
    const QString name = decisionSetupValueName(tsmc_);
    for (const QByteArray& bytes : {kFixture.left(71), kFixture + '\0', QByteArray()}) {
        SCOPED_TRACE(bytes.size());
        storeRaw(2, name, bytes);
        EXPECT_EQ(loadDecisionSetup(kAppKey, 2, tsmc_), Block{});
    }
    ASSERT_TRUE(C_REGISTER(decisionSetupKey(kAppKey, 2), false).writeText(name, QString::fromLatin1(kFixture.toHex())));
    EXPECT_EQ(loadDecisionSetup(kAppKey, 2, tsmc_), Block{});
}

TEST_F(DecisionSetupStoreTest, EachWindowAndInstrumentKeepsItsOwnBlock)
{
    // Kind 128 with the same raw code is a separate instrument, so the value name carries the kind
    // as well as the code.
    const STOCK_NAME sameCodeOtherKind = instrument(128, "2330");
    ASSERT_TRUE(storeDecisionSetup(kAppKey, 0, tsmc_, edited(30)));
    ASSERT_TRUE(storeDecisionSetup(kAppKey, 3, tsmc_, edited(40)));
    ASSERT_TRUE(storeDecisionSetup(kAppKey, 3, sameCodeOtherKind, edited(50)));

    EXPECT_EQ(loadDecisionSetup(kAppKey, 0, tsmc_).strategyNo, 30);
    EXPECT_EQ(loadDecisionSetup(kAppKey, 3, tsmc_).strategyNo, 40);
    EXPECT_EQ(loadDecisionSetup(kAppKey, 3, sameCodeOtherKind).strategyNo, 50);
    // Nothing was stored for this pair or for window 4, so both read the creation values.
    EXPECT_EQ(loadDecisionSetup(kAppKey, 0, sameCodeOtherKind), Block{});
    EXPECT_EQ(loadDecisionSetup(kAppKey, 4, tsmc_), Block{});
}

} // namespace
} // namespace qdx::test
