// Drawing the meshes, read back from the game library's draw log: one "sword"
// strand per edge in edge order, the static picture, and the title overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/mesh/Mesh.h"
#include "game/mesh/MeshDraw.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

constexpr int kVerticalEdges = 44 * 60;
constexpr int kEdges = kVerticalEdges + 45 * 59;

MeshNode& Node(Mesh& mesh, int c, int r)
{
    return mesh.node[c * kMeshRows + r];
}

void ExpectRect(const LunaRect& want, const LunaRect& got)
{
    EXPECT_EQ(want.left, got.left);
    EXPECT_EQ(want.top, got.top);
    EXPECT_EQ(want.right, got.right);
    EXPECT_EQ(want.bottom, got.bottom);
}

class MeshDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sword = LunaTexture::CreateFromPack("image/image_p.vsx", "sword", 0, nullptr);
        waku = LunaTexture::CreateFromPack("image/image_p.vsx", "waku", 0, nullptr);
        staticBg = LunaTexture::CreateFromPack("image/image_p.vsx", "staticbg", 0, nullptr);
    }

    void SetUp() override
    {
        ResetGameState();
        ResetMesh();
        imgSword = sword;
        imgWaku = waku;
        imgStaticBg = staticBg;
        LunaTest::SetDrawLog(true);
        LunaTest::ClearDrawLog();
    }

    void TearDown() override
    {
        LunaTest::SetDrawLog(false);
        LunaTest::ClearDrawLog();
    }

    static int Count() { return LunaTest::DrawLogCount(); }
    static const LunaTest::DrawRecord& At(int i) { return LunaTest::DrawLog()[i]; }

    static void ExpectStrands(int first, uint32_t argb)
    {
        for (int i = first; i < first + kEdges; ++i) {
            const LunaTest::DrawRecord& d = At(i);
            ASSERT_STREQ("sword", d.entry) << i;
            ASSERT_EQ(0.0f, d.z);
            ASSERT_EQ(0, d.src.left);
            ASSERT_EQ(0, d.src.top);
            ASSERT_EQ(64, d.src.right);
            ASSERT_EQ(64, d.src.bottom);
            ASSERT_EQ(argb, d.argb) << i;
            ASSERT_EQ(BlendType::Add, d.blend);
        }
    }

    static LTEXTURE sword, waku, staticBg;
};

LTEXTURE MeshDrawTest::sword;
LTEXTURE MeshDrawTest::waku;
LTEXTURE MeshDrawTest::staticBg;

// At rest, every vertical edge first (rows outer, columns inner), then every
// horizontal one; each strand centred on its edge's midpoint, 16 pixels thick.
TEST_F(MeshDrawTest, GameMeshAtRestInEdgeOrder)
{
    DrawGameBackground();
    ASSERT_EQ(kEdges, Count());
    ExpectStrands(0, 0xFFFFFFFFu);

    // the first vertical edge, (0, 0) to (0, 1): 5.335 .. 16.005 down x = 5.335
    ExpectRect({0, 2, 10, 18}, At(0).dst);
    // the first horizontal edge, (0, 0) to (1, 0); its top -2.665 truncates to -2
    ExpectRect({5, -2, 16, 13}, At(kVerticalEdges).dst);

    for (int i = 0; i < kEdges; ++i) {
        const bool vertical = i < kVerticalEdges;
        const int k = vertical ? i : i - kVerticalEdges;
        const int perRow = vertical ? 60 : 59;
        const double c = k % perRow + (vertical ? 0.0 : 0.5);
        const double r = k / perRow + (vertical ? 0.5 : 0.0);
        const LunaTest::DrawRecord& d = At(i);
        ASSERT_NEAR(c * 10.67 + 5.335, (d.dst.left + d.dst.right) * 0.5, 1.0) << i;
        ASSERT_NEAR(r * 10.67 + 5.335, (d.dst.top + d.dst.bottom) * 0.5, 1.0) << i;
        // 16 pixels thick, 15 where the top truncates up from below zero
        ASSERT_EQ(r == 0.0 ? 15 : 16, d.dst.bottom - d.dst.top) << i;
        // from the lower node up, or from the right node leftwards
        ASSERT_EQ(LunaMath::DegToAngle(vertical ? -90 : 180), d.angle) << i;
    }
}

TEST_F(MeshDrawTest, GameMeshFollowsTheCameraAndItsOwnNodes)
{
    cameraX = 10.5f;
    cameraY = -3.25f;
    Node(gameMesh, 0, 0) = {5.0f, 5.0f, 0.0f, 0.0f};
    Node(gameMesh, 0, 1) = {5.0f, 15.0f, 0.0f, 0.0f};
    DrawGameBackground();
    ASSERT_EQ(kEdges, Count());
    // -10.5 -> -10, 5.25 -> 5, -0.5 -> 0, 21.25 -> 21
    ExpectRect({-10, 5, 0, 21}, At(0).dst);
    EXPECT_EQ(LunaMath::DegToAngle(-90), At(0).angle);

    // the title mesh is a mesh of its own
    LunaTest::ClearDrawLog();
    cameraX = cameraY = 0.0f;
    DrawTitleBackground(255);
    ExpectRect({0, 2, 10, 18}, At(0).dst);
}

// One edge, A = node (0, 0) and B = node (0, 1): the strand spans the edge, its
// sides truncated toward zero, its angle the direction from B to A in whole
// degrees with 3.14 for half a turn.
TEST_F(MeshDrawTest, StrandGeometryOfAnEdge)
{
    struct {
        const char* name;
        float ax, ay, bx, by;
        LunaRect dst;
        int degrees;
    } cases[] = {
        {"coincident nodes", 100, 100, 100, 100, {100, 92, 100, 108}, 0},
        {"-12.5 -> -12 and -0.7 -> 0", -0.7f, 0, -12.5f, 0, {-12, -8, 0, 8}, 0},
        {"0.7 -> 0 and 12.5 -> 12", 12.5f, 8.7f, 0.7f, 8.7f, {0, 0, 12, 16}, 0},
        {"-16.7 -> -16 and -0.7 -> 0", 12.5f, -8.7f, 0.7f, -8.7f, {0, -16, 12, 0}, 0},
        {"towards +y", 50, 60, 50, 40, {40, 42, 60, 58}, 90},
        {"towards -y", 50, 40, 50, 60, {40, 42, 60, 58}, -90},
        {"towards -x", 40, 50, 60, 50, {40, 42, 60, 58}, 180},
        {"towards -x below zero", -1, -0.0f, 0, 0.0f, {-1, -8, 0, 8}, -180},
        {"diagonal", 60, 60, 50, 50, {47, 47, 62, 63}, 45},
        // 89.98 degrees, but 90.03 with 3.14 for half a turn
        {"3.14, not pi", 0.035f, 100, 0, 0, {-49, 42, 50, 58}, 90},
        // -45.65 degrees, -45.67 with 3.14: truncated toward zero
        {"negative truncates toward zero", 70, -71.6f, 0, 0, {-15, -43, 85, -27}, -45},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ResetMesh();
        Node(gameMesh, 0, 0) = {k.ax, k.ay, 0.0f, 0.0f};
        Node(gameMesh, 0, 1) = {k.bx, k.by, 0.0f, 0.0f};
        LunaTest::ClearDrawLog();
        DrawGameBackground();
        ASSERT_EQ(kEdges, Count());
        ExpectRect(k.dst, At(0).dst);
        EXPECT_EQ(LunaMath::DegToAngle(k.degrees), At(0).angle);
    }
}

TEST_F(MeshDrawTest, StaticPictureOnlyForBackgroundOffOne)
{
    cameraX = 30.0f;
    cameraY = -20.0f;
    options.backgroundOff = 1;
    DrawGameBackground();
    ASSERT_EQ(1, Count());
    EXPECT_STREQ("staticbg", At(0).entry);
    ExpectRect({0, 0, 640, 480}, At(0).src);
    ExpectRect({0, 0, 640, 480}, At(0).dst);  // the camera does not move it
    EXPECT_EQ(0.0f, At(0).z);
    EXPECT_EQ(0, At(0).angle);
    EXPECT_EQ(0xFFFFFFFFu, At(0).argb);
    EXPECT_EQ(BlendType::Normal, At(0).blend);

    for (int value : {0, 2, -1}) {
        options.backgroundOff = value;
        LunaTest::ClearDrawLog();
        DrawGameBackground();
        EXPECT_EQ(kEdges, Count()) << value;
        LunaTest::ClearDrawLog();
        DrawTitleBackground(255);
        EXPECT_EQ(kEdges + 1, Count()) << value;
    }
}

// The strands take the title alpha unlimited (only its low byte lands in the
// colour), the overlay half of it, the static picture the alpha limited to 0..255.
TEST_F(MeshDrawTest, TitleAlphas)
{
    struct {
        int alpha;
        uint32_t strands, waku, staticBg;
    } cases[] = {
        {0, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu},
        {1, 0x01FFFFFFu, 0x00FFFFFFu, 0x01FFFFFFu},
        {128, 0x80FFFFFFu, 0x40FFFFFFu, 0x80FFFFFFu},
        {255, 0xFFFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu},
        {300, 0x2CFFFFFFu, 0x96FFFFFFu, 0xFFFFFFFFu},
        {-1, 0xFFFFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu},
        {-3, 0xFDFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.alpha);
        options.backgroundOff = 0;
        LunaTest::ClearDrawLog();
        DrawTitleBackground(k.alpha);
        ASSERT_EQ(kEdges + 1, Count());
        ExpectStrands(0, k.strands);
        const LunaTest::DrawRecord& w = At(kEdges);
        EXPECT_STREQ("waku", w.entry);
        ExpectRect({0, 0, 512, 384}, w.src);
        ExpectRect({-12, -9, 652, 489}, w.dst);
        EXPECT_EQ(0.0f, w.z);
        EXPECT_EQ(0, w.angle);
        EXPECT_EQ(k.waku, w.argb);
        EXPECT_EQ(BlendType::Add, w.blend);

        options.backgroundOff = 1;
        LunaTest::ClearDrawLog();
        DrawTitleBackground(k.alpha);
        ASSERT_EQ(1, Count());
        EXPECT_STREQ("staticbg", At(0).entry);
        ExpectRect({0, 0, 640, 480}, At(0).src);
        ExpectRect({0, 0, 640, 480}, At(0).dst);
        EXPECT_EQ(0, At(0).angle);
        EXPECT_EQ(k.staticBg, At(0).argb);
        EXPECT_EQ(BlendType::Normal, At(0).blend);
    }
}

TEST_F(MeshDrawTest, TitleOverlayFollowsTheCamera)
{
    cameraX = 3.5f;
    cameraY = -2.5f;
    DrawTitleBackground(200);
    ASSERT_EQ(kEdges + 1, Count());
    // -15.5 -> -15, -6.5 -> -6, 648.5 -> 648, 491.5 -> 491
    ExpectRect({-15, -6, 648, 491}, At(kEdges).dst);
    ExpectRect({-3, 5, 7, 21}, At(0).dst);
}

}  // namespace
