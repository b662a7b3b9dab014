// The spring meshes: rest positions, the spring step of one node, and what bombs
// and ripples do to the nodes they pass over.
#include "game/mesh/Mesh.h"

#include <cmath>
#include <initializer_list>

#include "game/state/GameState.h"

namespace {

constexpr double kRestSpacing = 10.67;
constexpr double kRestOffset = 5.335;

// Coupling visits bomb i and ripple i together.
static_assert(kBombSlots == kTitleRippleSlots, "one slot loop covers both tables");

void ResetColumn(Mesh& mesh, int c)
{
    const float x = static_cast<float>(c * kRestSpacing + kRestOffset);
    for (int r = 0; r < kMeshRows; ++r) {
        MeshNode& n = NodeAt(mesh, c, r);
        n.x = x;
        n.y = static_cast<float>(r * kRestSpacing + kRestOffset);
        n.vx = 0.0f;
        n.vy = 0.0f;
    }
}

// One bomb or ripple acting on one node. Blast (kind 0) pushes only with state 1,
// Lure (kind 1) pulls in any state, and every kind couples velocities both ways.
void CoupleObject(MeshNode& n, int kind, int state, float ox, float oy, float& ovx, float& ovy)
{
    const float dx = n.x - ox;
    const float dy = n.y - oy;
    // Strict comparison: a node exactly 60 pixels away is untouched.
    if (!(dx * dx + dy * dy < 3600.0f)) {
        return;
    }
    if (kind == BombKind::Blast && state == 1) {
        // A node exactly on the bomb gets atan2f(+0, +0) = 0 and is pushed along +x.
        const float a = atan2f(dy, dx);
        n.vx += cosf(a) * 10.0f;
        n.vy += sinf(a) * 10.0f;
    } else if (kind == BombKind::Lure) {
        const float a = atan2f(dy, dx);
        n.vx -= cosf(a) / 10.0f;
        n.vy -= sinf(a) / 10.0f;
    }
    n.vx += (ovx - n.vx) / 15.0f;
    n.vy += (ovy - n.vy) / 15.0f;
    // The object takes velocity back only while the difference, after the node's
    // update, is more than 1 (squared; exactly 1 takes nothing).
    const float ex = n.vx - ovx;
    const float ey = n.vy - ovy;
    if (ex * ex + ey * ey > 1.0f) {
        ovx += ex / 50.0f;
        ovy += ey / 50.0f;
    }
}

}  // namespace

void ResetMesh()
{
    // Each mesh's columns are split over the OpenMP team (static schedule). Every
    // node depends only on its own column and row, so any team size gives the
    // same bits; the calling thread waits at the end of each loop.
    for (Mesh* mesh : {&gameMesh, &titleMesh}) {
#pragma omp parallel for schedule(static)
        for (int c = 0; c < kMeshColumns; ++c) {
            ResetColumn(*mesh, c);
        }
    }
}

void StepMeshNode(Mesh* mesh, int c, int r)
{
    MeshNode& n = NodeAt(*mesh, c, r);
    const MeshNode& left = NodeAt(*mesh, c - 1, r);
    const MeshNode& right = NodeAt(*mesh, c + 1, r);
    const MeshNode& up = NodeAt(*mesh, c, r - 1);
    const MeshNode& down = NodeAt(*mesh, c, r + 1);
    // Float, subtracted in this order, stiffness 1/80.
    const float fx = ((((4.0f * n.x - left.x) - right.x) - up.x) - down.x) / 80.0f;
    const float fy = ((((4.0f * n.y - left.y) - right.y) - up.y) - down.y) / 80.0f;
    const float vx = n.vx - fx;
    const float vy = n.vy - fy;
    // The node moves by the undamped velocity; only the stored one is damped, in double.
    n.x = n.x + vx;
    n.y = n.y + vy;
    n.vx = static_cast<float>(static_cast<double>(vx) * 0.95);
    n.vy = static_cast<float>(static_cast<double>(vy) * 0.95);
}

void CoupleMeshNode(int c, int r)
{
    MeshNode& gameNode = NodeAt(gameMesh, c, r);
    MeshNode& titleNode = NodeAt(titleMesh, c, r);
    for (int i = 0; i < kBombSlots; ++i) {
        Bomb& b = bombs[i];
        if (b.active != 0) {
            CoupleObject(gameNode, b.kind, b.state, b.x, b.y, b.vx, b.vy);
        }
        MeshRipple& p = titleRipples[i];
        if (p.active != 0) {
            CoupleObject(titleNode, p.kind, p.state, p.x, p.y, p.vx, p.vy);
            // A ripple lives for a number of node visits, in range or not.
            p.life -= 1;
            if (p.life <= 0) {
                p.active = 0;
            }
        }
    }
}

void UpdateTitleMesh()
{
    for (int r = 1; r < kMeshRows - 1; ++r) {
        for (int c = 1; c < kMeshColumns - 1; ++c) {
            // Coupled first, so the spring step already uses the coupled velocity.
            CoupleMeshNode(c, r);
            StepMeshNode(&titleMesh, c, r);
        }
    }
}
