// The shared drawing helpers: white with an alpha in unsigned 32 bits, sides and
// angles limited before they become integers, and the two shared pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/draw/Draw.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

TEST(DrawTest, AnAlphaIsTheTopByteOverWhite)
{
    // The last two rows fix what happens outside 0 to 255: the alpha wraps to its low eight bits
    // and is not clamped, so 256 gives a clear white and -1 an opaque one.
    struct {
        int alpha;
        uint32_t argb;
    } const cases[] = {{0, 0x00FFFFFFu}, {128, 0x80FFFFFFu}, {200, 0xC8FFFFFFu}, {255, 0xFFFFFFFFu},
                       {256, 0x00FFFFFFu}, {-1, 0xFFFFFFFFu}};
    for (const auto& c : cases) EXPECT_EQ(AlphaColour(c.alpha), c.argb) << c.alpha;
}

TEST(DrawTest, SidesAreTruncatedTowardZeroAfterBeingLimited)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so a limited side still fits an int.
    // NaN has no order for a limit to act on and must give 0.
    struct {
        float v;
        int side;
    } const cases[] = {
        {0.7f, 0},           {-0.7f, 0},          {-12.5f, -12},       {651.8f, 651},
        {3.0e9f, 2147483520}, {-3.0e9f, -2147483520}, {inf, 2147483520}, {-inf, -2147483520},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateSide(c.v), c.side) << c.v;
}

TEST(DrawTest, AnglesBecomeWholeDegreesBy180Over314)
{
    // The divisor is 3.14, not pi: -1 radian gives -180 / 3.14 = -57.3, cut to -57, and 0.0174
    // gives 3.132 / 3.14 = 0.997, cut to 0.
    struct {
        float radians;
        int degrees;
    } const cases[] = {
        {0.0f, 0}, {1.57f, 90}, {3.14f, 180}, {-1.0f, -57}, {6.28f, 360}, {0.0174f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radians);
        // Checks the table's own degrees first, so that a wrong row shows apart from a wrong
        // AngleOf.
        EXPECT_EQ(static_cast<int>(static_cast<double>(c.radians * 180.0f) / 3.14), c.degrees);
        EXPECT_EQ(AngleOf(c.radians), LunaMath::DegToAngle(c.degrees));
    }
    EXPECT_EQ(AngleOf(std::numeric_limits<float>::quiet_NaN()), 0);
    // An angle too large for an int gives 0, unlike a side, which stops at the limit.
    EXPECT_EQ(AngleOf(1.0e30f), 0);
}

TEST(DrawTest, APictureAtZZeroUnturned)
{
    LunaTest::SetDrawLog(true);
    LunaTest::ClearDrawLog();
    static const LTEXTURE picture = LunaTexture::CreateFromPack("", "systemgraphic", 0, nullptr);
    DrawPicture(picture, LunaRect{1, 2, 3, 4}, LunaRect{10, 20, 30, 40}, 0x80FFFFFFu, BlendType::Normal);
    ASSERT_EQ(LunaTest::DrawLogCount(), 1);
    // d refers into the log, so it is read before the log is cleared.
    const LunaTest::DrawRecord& d = LunaTest::DrawLog()[0];
    EXPECT_STREQ(d.entry, "systemgraphic");
    EXPECT_EQ(d.src.left, 1);
    EXPECT_EQ(d.src.bottom, 4);
    EXPECT_EQ(d.dst.left, 10);
    EXPECT_EQ(d.dst.bottom, 40);
    EXPECT_EQ(d.angle, 0);
    EXPECT_EQ(d.z, 0.0f);
    EXPECT_EQ(d.argb, 0x80FFFFFFu);
    EXPECT_EQ(d.blend, BlendType::Normal);
    LunaTest::SetDrawLog(false);
    LunaTest::ClearDrawLog();
}

}  // namespace
