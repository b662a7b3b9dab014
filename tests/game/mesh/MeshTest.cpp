// The spring meshes: rest positions, the spring step, what bombs and ripples do to
// the nodes, ripple lives, and the fixed rim.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/mesh/Mesh.h"
#include "game/state/GameState.h"

namespace {

MeshNode& Node(Mesh& mesh, int c, int r)
{
    return mesh.node[c * kMeshRows + r];
}

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGameState();
        ResetMesh();
    }
};

TEST_F(MeshTest, ResetPutsEveryNodeAtRestWhateverTheTeamSize)
{
    const int before = omp_get_max_threads();
    std::vector<Mesh> results;
    for (int threads : {1, std::max(4, omp_get_num_procs())}) {
        std::memset(&gameMesh, 0xA5, sizeof gameMesh);
        std::memset(&titleMesh, 0x5A, sizeof titleMesh);
        omp_set_num_threads(threads);
        ResetMesh();
        results.push_back(gameMesh);
        results.push_back(titleMesh);
    }
    omp_set_num_threads(before);

    for (const Mesh& mesh : results) {
        EXPECT_EQ(0, std::memcmp(&mesh, &results[0], sizeof mesh));
    }
    Mesh& m = results[0];
    EXPECT_EQ(5.335f, Node(m, 0, 0).x);
    EXPECT_EQ(5.335f, Node(m, 0, 0).y);
    EXPECT_EQ(325.435f, Node(m, 30, 22).x);
    EXPECT_EQ(240.075f, Node(m, 30, 22).y);
    EXPECT_EQ(634.865f, Node(m, 59, 44).x);
    EXPECT_EQ(474.815f, Node(m, 59, 44).y);
    for (int c = 0; c < kMeshColumns; ++c) {
        for (int r = 0; r < kMeshRows; ++r) {
            const MeshNode& n = Node(m, c, r);
            ASSERT_EQ(Node(m, c, 0).x, n.x) << c << "," << r;
            ASSERT_EQ(Node(m, 0, r).y, n.y) << c << "," << r;
            ASSERT_EQ(0.0f, n.vx);
            ASSERT_EQ(0.0f, n.vy);
        }
    }
}

// One node on its own between four fixed neighbours, 0.2 pixels right of the
// balance point: the spring pulls it back, the position moving by the undamped
// velocity and the stored velocity damped by 0.95 in double. Expected bits from
// single-precision arithmetic done by hand (decimals beside them).
TEST_F(MeshTest, SpringStepOfOneNodeOverThreeSteps)
{
    Node(titleMesh, 9, 10) = {90.0f, 100.0f, 0.0f, 0.0f};
    Node(titleMesh, 11, 10) = {110.0f, 100.0f, 0.0f, 0.0f};
    Node(titleMesh, 10, 9) = {100.0f, 90.0f, 0.0f, 0.0f};
    Node(titleMesh, 10, 11) = {100.0f, 110.0f, 0.0f, 0.0f};
    MeshNode& n = Node(titleMesh, 10, 10);
    n = {100.2f, 100.0f, 0.0f, 0.0f};

    struct Expected {
        float x, vx;
    };
    const Expected steps[] = {
        {0x1.90c28ep+6f, -0x1.374a8ep-7f},  // 100.19,  -0.0095
        {0x1.90af1ap+6f, -0x1.27b994p-6f},  // 100.171, -0.01805
        {0x1.9093dep+6f, -0x1.9e040ep-6f},  // 100.1444, -0.0252695
    };
    for (const Expected& e : steps) {
        StepMeshNode(&titleMesh, 10, 10);
        EXPECT_EQ(e.x, n.x);
        EXPECT_EQ(e.vx, n.vx);
        EXPECT_EQ(100.0f, n.y);
        EXPECT_EQ(0.0f, n.vy);
    }
}

// The sweep works in place: nodes before (10, 10) in the sweep see its old
// position, nodes after it its new one. On an exact lattice (10-pixel spacing,
// balanced to the bit) only the displaced node and its neighbours move.
TEST_F(MeshTest, TitleStepSweepsInPlaceRowsOuter)
{
    for (int c = 0; c < kMeshColumns; ++c) {
        for (int r = 0; r < kMeshRows; ++r) {
            Node(titleMesh, c, r) = {c * 10.0f, r * 10.0f, 0.0f, 0.0f};
        }
    }
    Node(titleMesh, 10, 10).x = 108.0f;
    UpdateTitleMesh();

    EXPECT_NEAR(100.1f, Node(titleMesh, 10, 9).x, 1e-4);   // sees 108 below it
    EXPECT_NEAR(90.1f, Node(titleMesh, 9, 10).x, 1e-4);    // sees 108 to its right
    // (4 * 108 - 90.1 - 110 - 100.1 - 100) / 80 = 0.3975
    EXPECT_NEAR(107.6025f, Node(titleMesh, 10, 10).x, 1e-4);
    // (4 * 110 - 107.6025 - 120 - 110.00125 - 110) / 80, with (11, 9) already nudged
    EXPECT_NEAR(110.095047f, Node(titleMesh, 11, 10).x, 1e-4);
    // visited before anything reached them
    EXPECT_EQ(90.0f, Node(titleMesh, 9, 9).x);
    EXPECT_EQ(80.0f, Node(titleMesh, 8, 10).x);
}

// Node (20, 20) of gameMesh at (300, 200); one bomb in slot 3 moving at (3, 0).
struct CouplingCase {
    const char* name;
    float bombX, bombY;
    int kind, state;
    float nodeVx, bombVx;  // after one coupling
};

const CouplingCase kCouplingCases[] = {
    // exactly 60 pixels away (d2 = 3600): untouched
    {"60 px left", 240.0f, 200.0f, BombKind::Blast, 1, 0.0f, 3.0f},
    {"60 px on a diagonal", 264.0f, 152.0f, BombKind::Lure, 0, 0.0f, 3.0f},
    // a Blast couples velocities in flight and pushes only when its fuse ends
    {"blast in flight", 241.0f, 200.0f, BombKind::Blast, 0, 0.2f, 2.944f},
    {"blast bursting", 270.0f, 200.0f, BombKind::Blast, 1, 9.533333f, 3.1306667f},
    {"blast on the node pushes +x", 300.0f, 200.0f, BombKind::Blast, 1, 9.533333f, 3.1306667f},
    {"blast state 2", 270.0f, 200.0f, BombKind::Blast, 2, 0.2f, 2.944f},
    // a Lure pulls in any state
    {"lure", 270.0f, 200.0f, BombKind::Lure, 0, 0.10666667f, 2.9421333f},
    {"lure state 1", 270.0f, 200.0f, BombKind::Lure, 1, 0.10666667f, 2.9421333f},
};

TEST_F(MeshTest, BombCouplingCases)
{
    for (const CouplingCase& k : kCouplingCases) {
        SCOPED_TRACE(k.name);
        ResetGameState();
        ResetMesh();
        MeshNode& n = Node(gameMesh, 20, 20);
        n = {300.0f, 200.0f, 0.0f, 0.0f};
        bombs[3] = {1, k.kind, 0, k.state, k.bombX, k.bombY, 3.0f, 0.0f};
        CoupleMeshNode(20, 20);
        EXPECT_FLOAT_EQ(k.nodeVx, n.vx);
        EXPECT_EQ(0.0f, n.vy);
        EXPECT_FLOAT_EQ(k.bombVx, bombs[3].vx);
        EXPECT_EQ(0.0f, bombs[3].vy);
        EXPECT_EQ(300.0f, n.x);  // coupling changes velocities only
    }
}

// A Lure pulls along the line to it on both axes, a tenth of a pixel a frame.
TEST_F(MeshTest, ALurePullsAlongTheLineToIt)
{
    MeshNode& n = Node(gameMesh, 20, 20);
    n = {300.0f, 200.0f, 0.0f, 0.0f};
    bombs[0] = {1, BombKind::Lure, 0, 0, 280.0f, 215.0f, 0.0f, 0.0f};
    CoupleMeshNode(20, 20);
    const float a = atan2f(200.0f - 215.0f, 300.0f - 280.0f);
    float vx = 0.0f - cosf(a) / 10.0f;
    float vy = 0.0f - sinf(a) / 10.0f;
    vx += (0.0f - vx) / 15.0f;
    vy += (0.0f - vy) / 15.0f;
    EXPECT_EQ(n.vx, vx);
    EXPECT_EQ(n.vy, vy);
}

// The spring force subtracts the four neighbours one at a time, left, right, up,
// down; their sum taken first rounds otherwise on these positions.
TEST_F(MeshTest, TheSpringForceSubtractsTheNeighboursInTurn)
{
    const float nx = 94.76f, left = 100.88f, right = 97.4f, up = 102.08f, down = 102.51f;
    Node(titleMesh, 9, 10) = {left, 100.0f, 0.0f, 0.0f};
    Node(titleMesh, 11, 10) = {right, 100.0f, 0.0f, 0.0f};
    Node(titleMesh, 10, 9) = {100.0f, up, 0.0f, 0.0f};
    Node(titleMesh, 10, 11) = {100.0f, down, 0.0f, 0.0f};
    // y: the up and down neighbours carry the x values and the others 100.
    Node(titleMesh, 10, 9).x = up;
    Node(titleMesh, 10, 11).x = down;
    MeshNode& n = Node(titleMesh, 10, 10);
    n = {nx, 100.0f, 0.0f, 0.0f};
    const float fx = ((((4.0f * nx - left) - right) - up) - down) / 80.0f;
    ASSERT_NE(fx, (4.0f * nx - (left + right + up + down)) / 80.0f);
    StepMeshNode(&titleMesh, 10, 10);
    EXPECT_EQ(n.x, nx + (0.0f - fx));
    EXPECT_EQ(n.vx, static_cast<float>(static_cast<double>(0.0f - fx) * 0.95));
}

TEST_F(MeshTest, BombTakesVelocityBackOnlyAboveOnePixel)
{
    // Node moving right, bomb at rest: after the coupling the node keeps 14/15 of
    // its speed, which for these two starting speeds is exactly 1 and the next
    // float above 1.
    struct {
        float nodeVx;
        float bombVx;  // after
    } cases[] = {
        {0x1.124924p+0f, 0.0f},
        {0x1.124926p+0f, 0x1.000002p+0f / 50.0f},
    };
    for (const auto& k : cases) {
        MeshNode& n = Node(gameMesh, 20, 20);
        n = {300.0f, 200.0f, k.nodeVx, 0.0f};
        bombs[0] = {1, BombKind::Blast, 0, 0, 310.0f, 200.0f, 0.0f, 0.0f};
        CoupleMeshNode(20, 20);
        EXPECT_EQ(k.bombVx, bombs[0].vx) << k.nodeVx;
    }
}

TEST_F(MeshTest, InactiveBombDoesNothing)
{
    const Mesh before = gameMesh;
    bombs[0] = {0, BombKind::Blast, 0, 1, Node(gameMesh, 5, 5).x, Node(gameMesh, 5, 5).y, 3.0f, 3.0f};
    CoupleMeshNode(5, 5);
    EXPECT_EQ(0, std::memcmp(&before, &gameMesh, sizeof before));
    EXPECT_EQ(3.0f, bombs[0].vx);
}

// One call handles both tables: the bomb moves only gameMesh, the ripple only
// titleMesh, and the ripple's life counts the call.
TEST_F(MeshTest, OneCallCouplesBombsToGameMeshAndRipplesToTitleMesh)
{
    const MeshNode rest = Node(gameMesh, 20, 20);
    bombs[0] = {1, BombKind::Lure, 0, 0, rest.x + 20.0f, rest.y, 0.0f, 0.0f};
    titleRipples[0] = {1, BombKind::Blast, 50, 1, rest.x - 20.0f, rest.y, 0.0f, 0.0f};
    CoupleMeshNode(20, 20);
    EXPECT_GT(Node(gameMesh, 20, 20).vx, 0.0f);   // pulled towards the bomb on its right
    EXPECT_GT(Node(titleMesh, 20, 20).vx, 0.0f);  // pushed away from the ripple on its left
    EXPECT_LT(Node(gameMesh, 20, 20).vx, Node(titleMesh, 20, 20).vx);
    EXPECT_EQ(49, titleRipples[0].life);
    EXPECT_EQ(1, titleRipples[0].active);
}

TEST_F(MeshTest, RippleLives)
{
    const MeshNode rest = Node(titleMesh, 20, 20);
    struct {
        const char* name;
        int active, life;
        float x;           // ripple position; the node is at rest.x
        bool pushes;       // the node moves in the first call
        int lifeAfter, activeAfter;
    } cases[] = {
        {"life 1 still acts, then ends", 1, 1, rest.x - 10.0f, true, 0, 0},
        {"out of range still counts", 1, 5, rest.x - 100.0f, false, 4, 1},
        {"hand-set life 0 acts once", 1, 0, rest.x - 10.0f, true, -1, 0},
        {"inactive is neither tested nor counted", 0, 7, rest.x - 10.0f, false, 7, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ResetGameState();
        ResetMesh();
        titleRipples[4] = {k.active, BombKind::Blast, k.life, 1, k.x, rest.y, 0.0f, 0.0f};
        CoupleMeshNode(20, 20);
        EXPECT_EQ(k.pushes, Node(titleMesh, 20, 20).vx != 0.0f);
        EXPECT_EQ(k.lifeAfter, titleRipples[4].life);
        EXPECT_EQ(k.activeAfter, titleRipples[4].active);
        // a second call finds the ripple as it was left
        const float vx = Node(titleMesh, 20, 20).vx;
        CoupleMeshNode(20, 20);
        if (k.activeAfter == 0) {
            EXPECT_EQ(vx, Node(titleMesh, 20, 20).vx);
            EXPECT_EQ(k.lifeAfter, titleRipples[4].life);
        }
    }
}

// A push ripple of life 2000 acts on the first 2000 node visits of a title step,
// rows outer and columns inner: the last of them is node (28, 35). Put on node
// (29, 35), it pushes its left and upper neighbours but not its right one.
TEST_F(MeshTest, RippleLifeCountsNodeVisitsInSweepOrder)
{
    const MeshNode centre = Node(titleMesh, 29, 35);
    titleRipples[0] = {1, BombKind::Blast, 2000, 1, centre.x, centre.y, 0.0f, 0.0f};
    UpdateTitleMesh();
    EXPECT_EQ(0, titleRipples[0].active);
    EXPECT_EQ(0, titleRipples[0].life);
    EXPECT_LT(Node(titleMesh, 28, 35).vx, -5.0f);
    EXPECT_LT(Node(titleMesh, 29, 34).vy, -5.0f);
    EXPECT_GT(Node(titleMesh, 30, 35).vx, -1.0f);
    EXPECT_LT(Node(titleMesh, 30, 35).vx, 1.0f);
    EXPECT_LT(Node(titleMesh, 29, 36).vy, 1.0f);

    // 2,494 visits a step
    titleRipples[1] = {1, BombKind::Lure, 2494 + 10, 1, 320.0f, 240.0f, 0.0f, 0.0f};
    UpdateTitleMesh();
    EXPECT_EQ(1, titleRipples[1].active);
    EXPECT_EQ(10, titleRipples[1].life);
}

TEST_F(MeshTest, RimNeverMovesHoweverHardItsNeighboursArePushed)
{
    const Mesh rest = titleMesh;
    const float spots[][2] = {{10, 10}, {630, 10}, {10, 470}, {630, 470}, {320, 8},
                              {320, 472}, {8, 240}, {632, 240}, {160, 20}, {20, 120}};
    for (int step = 0; step < 40; ++step) {
        for (int i = 0; i < kTitleRippleSlots; ++i) {
            const int kind = (step / 4 + i) % 2 == 0 ? BombKind::Blast : BombKind::Lure;
            titleRipples[i] = {1, kind, 1000000, 1, spots[i][0], spots[i][1], 0.0f, 0.0f};
        }
        UpdateTitleMesh();
    }
    bool interiorMoved = false;
    for (int c = 0; c < kMeshColumns; ++c) {
        for (int r = 0; r < kMeshRows; ++r) {
            const MeshNode& a = Node(titleMesh, c, r);
            const MeshNode& b = rest.node[c * kMeshRows + r];
            const bool rim = c == 0 || c == kMeshColumns - 1 || r == 0 || r == kMeshRows - 1;
            if (rim) {
                ASSERT_EQ(0, std::memcmp(&a, &b, sizeof a)) << c << "," << r;
            } else if (a.x != b.x || a.y != b.y) {
                interiorMoved = true;
            }
        }
    }
    EXPECT_TRUE(interiorMoved);
}

}  // namespace
