// The game-mesh step. At each interior node, in sweep order: the body's drag, the
// bombs (through the shared coupling), the respawn blast, the enemies' coupling and
// the boss pulses, the orbs, and the node's spring step.
//
// Finding the enemies and orbs near a node is the costly part. Nothing in the
// sweep moves them, so before it each one is filed in the cells of a 16-pixel grid
// that its reach covers; a node then visits only its cell's list, which is in slot
// order. Every test is still made exactly as written, so an object filed too
// generously changes nothing, and a node outside the grid visits every slot.
#include "game/mesh/GameMesh.h"

#include <cmath>
#include <cstdint>

#include "game/mesh/Mesh.h"
#include "game/state/GameState.h"

namespace {

// The leftward shove of a pulsing SprayBoss, in double.
const double kSprayPushX = 12.0 * std::cos(3.141);
const double kSprayPushY = 12.0 * std::sin(3.141);

// What one step reads once, at its start.
struct StepInputs {
    bool bodyDrags;     // the player is alive
    bool respawnBlast;  // the frame two before the respawn, with a life left
    float hx, hy;       // the head
};

void ClearAccumulators()
{
    // Every slot, in use or not.
    for (Enemy& e : enemies) {
        e.meshPressure = 0.0f;
        e.meshImpulseX = 0.0f;
        e.meshImpulseY = 0.0f;
    }
}

StepInputs ReadStepInputs()
{
    StepInputs in;
    in.bodyDrags = playerDead == 0;
    // Fires at deathTimer 99: the respawn comes when it passes 100.
    in.respawnBlast = playerDead == 1 && deathTimer == 99 && lives >= 1;
    in.hx = playerBody[0].x;
    in.hy = playerBody[0].y;
    return in;
}

void DragByBody(MeshNode& n)
{
    for (BodySegment& s : playerBody) {
        const float dx = s.x - n.x;
        const float dy = s.y - n.y;
        if (!(dx * dx + dy * dy < 900.0f)) continue;
        n.vx = (s.vx - n.vx) / 5.0f + n.vx;
        n.vy = (s.vy - n.vy) / 5.0f + n.vy;
        // The segment takes some back only while the difference, after the node's
        // change, exceeds 1 (squared; exactly 1 takes nothing).
        const float ex = s.vx - n.vx;
        const float ey = s.vy - n.vy;
        if (ex * ex + ey * ey > 1.0f) {
            s.vx += (n.vx - s.vx) / 150.0f;
            s.vy += (n.vy - s.vy) / 150.0f;
        }
    }
}

// A ring between 50 and 130 pixels round the head, both bounds strict.
void OpenRespawnRing(MeshNode& n, float hx, float hy)
{
    const float dx = hx - n.x;
    const float dy = hy - n.y;
    const float d2 = dx * dx + dy * dy;
    if (2500.0f < d2 && d2 < 16900.0f) {
        const float a = atan2f(n.y - hy, n.x - hx);
        n.vx += cosf(a) * 3.0f;
        n.vy += sinf(a) * 3.0f;
    }
}

// Enemy e at node n: the coupling within 7.5 x sqrt(size) (strict), then the
// kind's pulse, which does not depend on the coupling.
void CoupleEnemy(MeshNode& n, Enemy& e, float hx, float hy)
{
    const float dx = e.x - n.x;
    const float dy = e.y - n.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 < e.size * 56.25f) {
        // The enemy's motion against the node as the node was before this enemy.
        const float dvx = e.vx - n.vx;
        const float dvy = e.vy - n.vy;
        e.meshPressure = sqrtf(dvx * dvx + dvy * dvy) * 4.0f / sqrtf(e.size) + e.meshPressure;
        e.meshImpulseX = (e.meshImpulseX + e.vx) - n.vx;
        e.meshImpulseY = (e.meshImpulseY + e.vy) - n.vy;
        n.vx += (e.vx - n.vx) / 20.0f;
        n.vy += (e.vy - n.vy) / 20.0f;
        // Always, with the node's new velocity: no threshold as for bombs and body.
        e.vx += (n.vx - e.vx) / 50.0f;
        e.vy += (n.vy - e.vy) / 50.0f;
    }
    switch (e.kind) {
    case EnemyKind::CircleBoss:
        if (e.pulse == 1) {
            // A hole blown on the boss's side facing the head: nodes within 50
            // pixels of the point 60 pixels from the boss towards the head.
            const float a = atan2f(hy - e.y, hx - e.x);
            const float px = 60.0f * cosf(a) + dx;
            const float py = 60.0f * sinf(a) + dy;
            if (px * px + py * py < 2500.0f) {
                const float b = atan2f(n.y - e.y, n.x - e.x);
                n.vx += cosf(b) * 20.0f;
                n.vy += sinf(b) * 20.0f;
            }
        }
        break;
    case EnemyKind::SprayBoss:
        // A fixed band across the middle of the screen, wherever the boss is.
        if (e.pulse == 1 && 100.0f < n.x && n.x < 500.0f && 200.0f < n.y && n.y < 280.0f) {
            n.vx = static_cast<float>(static_cast<double>(n.vx) + kSprayPushX);
            n.vy = static_cast<float>(static_cast<double>(n.vy) + kSprayPushY);
        }
        break;
    case EnemyKind::SpiralGuard:
        // The second half of every 500 frames of its age.
        if (e.age % 500 > 250 && d2 < 3600.0f) {
            const float a = atan2f(n.y - e.y, n.x - e.x);
            n.vx -= cosf(a) / 5.0f;
            n.vy -= sinf(a) / 5.0f;
        }
        break;
    default:
        break;
    }
}

void CoupleOrb(MeshNode& n, LifeOrb& o)
{
    const float dx = o.x - n.x;
    const float dy = o.y - n.y;
    if (dx * dx + dy * dy < 225.0f) {
        n.vx += (o.vx - n.vx) / 15.0f;
        n.vy += (o.vy - n.vy) / 15.0f;
        o.vx += (n.vx - o.vx) / 50.0f;
        o.vy += (n.vy - o.vy) / 50.0f;
    }
}

// ---------------------------------------------------------------------------
// The filing grid: 80 x 60 cells of 16 pixels over x -320..960, y -240..720, well
// beyond the field, where the nodes lie unless something flings them far.

constexpr int kGridColumns = 80;
constexpr int kGridRows = 60;
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr float kGridLeft = -320.0f;
constexpr float kGridTop = -240.0f;
constexpr float kCellSize = 16.0f;
constexpr int kFilingCapacity = 1 << 16;  // entries over all cells of one table

// Objects of one table filed by cell: the slots of cell k are
// slot[start[k]] .. slot[start[k + 1] - 1], in rising order.
struct Filing {
    int32_t start[kGridCells + 1];
    int16_t slot[kFilingCapacity];
};
Filing enemyFiling;
Filing orbFiling;

// The cell range an object covers, or empty.
struct CellBox {
    int c0, c1, r0, r1;
    bool Empty() const { return c0 > c1 || r0 > r1; }
};
constexpr CellBox kNoCells{1, 0, 1, 0};

// Cell index of a coordinate limited to the grid; the caller has made sure the
// span [lo, hi] meets the grid.
int CellIndex(double v, double origin, int count)
{
    const double k = std::floor((v - origin) / kCellSize);
    if (k < 0.0) return 0;
    if (k > count - 1) return count - 1;
    return static_cast<int>(k);
}

// The cells that the box [x0, x1] x [y0, y1] touches, clipped to the grid.
CellBox CellsOf(double x0, double x1, double y0, double y1)
{
    const double right = kGridLeft + kGridColumns * kCellSize;
    const double bottom = kGridTop + kGridRows * kCellSize;
    // Written so that a NaN bound files nothing.
    if (!(x0 <= x1 && y0 <= y1 && x1 >= kGridLeft && x0 < right && y1 >= kGridTop && y0 < bottom)) return kNoCells;
    return CellBox{CellIndex(x0, kGridLeft, kGridColumns), CellIndex(x1, kGridLeft, kGridColumns),
                   CellIndex(y0, kGridTop, kGridRows), CellIndex(y1, kGridTop, kGridRows)};
}

CellBox Union(const CellBox& a, const CellBox& b)
{
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return CellBox{a.c0 < b.c0 ? a.c0 : b.c0, a.c1 > b.c1 ? a.c1 : b.c1, a.r0 < b.r0 ? a.r0 : b.r0,
                   a.r1 > b.r1 ? a.r1 : b.r1};
}

// A square of half-side reach about (x, y), a pixel wider than any float rounding
// of the distance tests could need. Nothing for a position that is not finite:
// no distance test against it can pass.
CellBox CellsAround(float x, float y, double reach)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return kNoCells;
    const double r = reach + 1.0 + reach * 1e-5;
    return CellsOf(static_cast<double>(x) - r, static_cast<double>(x) + r, static_cast<double>(y) - r,
                   static_cast<double>(y) + r);
}

// Every cell in which enemy e can touch a node this step.
CellBox EnemyCells(const Enemy& e)
{
    CellBox box = kNoCells;
    const float rangeSquared = e.size * 56.25f;
    if (rangeSquared > 0.0f) box = CellsAround(e.x, e.y, std::sqrt(static_cast<double>(rangeSquared)));
    switch (e.kind) {
    case EnemyKind::CircleBoss:
        // The hole's centre lies 60 pixels from the boss, its edge 50 beyond.
        if (e.pulse == 1) box = Union(box, CellsAround(e.x, e.y, 110.0));
        break;
    case EnemyKind::SprayBoss:
        if (e.pulse == 1) box = Union(box, CellsOf(99.0, 501.0, 199.0, 281.0));
        break;
    case EnemyKind::SpiralGuard:
        if (e.age % 500 > 250) box = Union(box, CellsAround(e.x, e.y, 60.0));
        break;
    default:
        break;
    }
    return box;
}

CellBox OrbCells(const LifeOrb& o)
{
    return CellsAround(o.x, o.y, 15.0);
}

// Files the given cell boxes (empty for objects not filed), slot by slot so that
// every cell's list rises. False when the entries would not fit.
bool File(Filing& filing, const CellBox* boxes, int slots)
{
    int32_t* start = filing.start;
    for (int k = 0; k <= kGridCells; ++k) start[k] = 0;
    int64_t total = 0;
    for (int j = 0; j < slots; ++j) {
        const CellBox& b = boxes[j];
        if (b.Empty()) continue;
        total += static_cast<int64_t>(b.c1 - b.c0 + 1) * (b.r1 - b.r0 + 1);
        if (total > kFilingCapacity) return false;
        for (int r = b.r0; r <= b.r1; ++r) {
            for (int c = b.c0; c <= b.c1; ++c) start[r * kGridColumns + c + 1] += 1;
        }
    }
    for (int k = 0; k < kGridCells; ++k) start[k + 1] += start[k];
    // Each cell's start advances to its end as the cell fills; shifting the
    // starts up by one cell then gives them back.
    for (int j = 0; j < slots; ++j) {
        const CellBox& b = boxes[j];
        if (b.Empty()) continue;
        for (int r = b.r0; r <= b.r1; ++r) {
            for (int c = b.c0; c <= b.c1; ++c) {
                const int k = r * kGridColumns + c;
                filing.slot[start[k]] = static_cast<int16_t>(j);
                start[k] += 1;
            }
        }
    }
    for (int k = kGridCells; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
    return true;
}

// The cell of a node's position, or -1 outside the grid (or not a number).
int NodeCell(const MeshNode& n)
{
    const float right = kGridLeft + kGridColumns * kCellSize;
    const float bottom = kGridTop + kGridRows * kCellSize;
    if (!(n.x >= kGridLeft && n.x < right && n.y >= kGridTop && n.y < bottom)) return -1;
    int c = static_cast<int>((n.x - kGridLeft) / kCellSize);
    int r = static_cast<int>((n.y - kGridTop) / kCellSize);
    if (c > kGridColumns - 1) c = kGridColumns - 1;
    if (r > kGridRows - 1) r = kGridRows - 1;
    return r * kGridColumns + c;
}

void CoupleAllEnemies(MeshNode& n, float hx, float hy)
{
    for (Enemy& e : enemies) {
        if (e.active == 1) CoupleEnemy(n, e, hx, hy);
    }
}

void CoupleAllOrbs(MeshNode& n)
{
    for (LifeOrb& o : lifeOrbs) {
        if (o.active != 0) CoupleOrb(n, o);
    }
}

// The sweep; with filed set, enemies and orbs come from the filings.
void Sweep(const StepInputs& in, bool filed)
{
    for (int r = 1; r < kMeshRows - 1; ++r) {
        for (int c = 1; c < kMeshColumns - 1; ++c) {
            MeshNode& n = NodeAt(gameMesh, c, r);
            if (in.bodyDrags) DragByBody(n);
            CoupleMeshNode(c, r);
            if (in.respawnBlast) OpenRespawnRing(n, in.hx, in.hy);
            // The node's position holds until its own spring step below.
            const int cell = filed ? NodeCell(n) : -1;
            if (cell < 0) {
                CoupleAllEnemies(n, in.hx, in.hy);
                CoupleAllOrbs(n);
            } else {
                for (int i = enemyFiling.start[cell]; i < enemyFiling.start[cell + 1]; ++i) {
                    CoupleEnemy(n, enemies[enemyFiling.slot[i]], in.hx, in.hy);
                }
                for (int i = orbFiling.start[cell]; i < orbFiling.start[cell + 1]; ++i) {
                    CoupleOrb(n, lifeOrbs[orbFiling.slot[i]]);
                }
            }
            StepMeshNode(&gameMesh, c, r);
        }
    }
}

}  // namespace

void UpdateGameMesh()
{
    ClearAccumulators();
    const StepInputs in = ReadStepInputs();
    CellBox boxes[kEnemySlots];
    for (int j = 0; j < kEnemySlots; ++j) boxes[j] = enemies[j].active == 1 ? EnemyCells(enemies[j]) : kNoCells;
    bool filed = File(enemyFiling, boxes, kEnemySlots);
    if (filed) {
        for (int k = 0; k < kLifeOrbSlots; ++k) boxes[k] = lifeOrbs[k].active != 0 ? OrbCells(lifeOrbs[k]) : kNoCells;
        filed = File(orbFiling, boxes, kLifeOrbSlots);
    }
    Sweep(in, filed);
}

void UpdateGameMeshLiteral()
{
    ClearAccumulators();
    Sweep(ReadStepInputs(), false);
}
