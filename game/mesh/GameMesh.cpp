// The game-mesh step. At each interior node, in sweep order: the body's drag, the
// bombs (through the shared coupling), the respawn blast, the enemies' coupling and
// the boss pulses, the orbs, and the node's spring step.
//
// Finding the enemies and orbs near a node is the costly part. Nothing in the
// sweep moves them (or the bombs), so before it each one is filed in the cells of
// an 8-pixel grid that its reach covers; a node then visits only its cell's list,
// which is in slot order, and skips the bomb coupling where no bomb reaches. Every
// distance test is still made in full, so an object filed too generously changes
// nothing.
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

// What an enemy brings to every node of one step, worked out once at its start:
// none of it changes during the sweep, and each value is the one the node-by-node
// expression would give.
struct EnemyReach {
    float rangeSquared;  // size x 56.25: closer than 7.5 x sqrt(size)
    float rootSize;      // sqrtf(size)
    float holeX, holeY;  // a pulsing CircleBoss: 60 pixels from it towards the head
};
EnemyReach reach[kEnemySlots];

void MeasureReach(const StepInputs& in)
{
    for (int j = 0; j < kEnemySlots; ++j) {
        const Enemy& e = enemies[j];
        if (e.active != 1) continue;
        EnemyReach& r = reach[j];
        r.rangeSquared = e.size * 56.25f;
        r.rootSize = sqrtf(e.size);
        if (e.kind == EnemyKind::CircleBoss && e.pulse == 1) {
            // The direction to the head, also while the player is dead.
            const float a = atan2f(in.hy - e.y, in.hx - e.x);
            r.holeX = 60.0f * cosf(a);
            r.holeY = 60.0f * sinf(a);
        }
    }
}

// Enemy e at node n: the coupling within 7.5 x sqrt(size) (strict), then the
// kind's pulse, which does not depend on the coupling.
void CoupleEnemy(MeshNode& n, Enemy& e, const EnemyReach& r)
{
    const float dx = e.x - n.x;
    const float dy = e.y - n.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 < r.rangeSquared) {
        // The enemy's motion against the node as the node was before this enemy.
        const float dvx = e.vx - n.vx;
        const float dvy = e.vy - n.vy;
        e.meshPressure = sqrtf(dvx * dvx + dvy * dvy) * 4.0f / r.rootSize + e.meshPressure;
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
            const float px = r.holeX + dx;
            const float py = r.holeY + dy;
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
// The filing grid: 96 x 76 cells of 8 pixels over x -64..704, y -64..544, the
// field and a margin. A node flung beyond it visits only the objects whose reach
// leaves the grid, which are filed a second time in a list of their own.

constexpr int kGridColumns = 96;
constexpr int kGridRows = 76;
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr double kGridLeft = -64.0;
constexpr double kGridTop = -64.0;
constexpr double kGridRight = kGridLeft + kGridColumns * 8.0;
constexpr double kGridBottom = kGridTop + kGridRows * 8.0;
constexpr float kCellSize = 8.0f;
constexpr int kFilingCapacity = 1 << 17;  // entries over all cells of one table

// Objects of one table filed by cell: the slots of cell k are
// slot[start[k]] .. slot[start[k + 1] - 1], in rising order; those whose reach
// leaves the grid are also outside[0] .. outside[outsideCount - 1].
struct Filing {
    int32_t start[kGridCells + 1];
    int16_t slot[kFilingCapacity];
    int16_t outside[kEnemySlots];
    int outsideCount;
};
Filing enemyFiling;
Filing orbFiling;

// The pixels where an object can touch a node, or empty (x0 > x1).
struct Reach {
    double x0, x1, y0, y1;
    bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
};
constexpr Reach kNowhere{1.0, 0.0, 1.0, 0.0};

Reach Union(const Reach& a, const Reach& b)
{
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Reach{a.x0 < b.x0 ? a.x0 : b.x0, a.x1 > b.x1 ? a.x1 : b.x1, a.y0 < b.y0 ? a.y0 : b.y0,
                 a.y1 > b.y1 ? a.y1 : b.y1};
}

// A square of half-side reach about (x, y), a pixel wider than any float rounding
// of the distance tests could need. Nothing for a position that is not finite:
// no distance test against it can pass.
Reach Around(float x, float y, double reach)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return kNowhere;
    const double r = reach + 1.0 + reach * 1e-5;
    return Reach{static_cast<double>(x) - r, static_cast<double>(x) + r, static_cast<double>(y) - r,
                 static_cast<double>(y) + r};
}

// Where enemy e can touch a node this step.
Reach EnemyReachBox(const Enemy& e, const EnemyReach& r)
{
    Reach box = kNowhere;
    if (r.rangeSquared > 0.0f) box = Around(e.x, e.y, std::sqrt(static_cast<double>(r.rangeSquared)));
    switch (e.kind) {
    case EnemyKind::CircleBoss:
        if (e.pulse == 1) box = Union(box, Around(e.x + r.holeX, e.y + r.holeY, 50.0));
        break;
    case EnemyKind::SprayBoss:
        if (e.pulse == 1) box = Union(box, Reach{99.0, 501.0, 199.0, 281.0});
        break;
    case EnemyKind::SpiralGuard:
        if (e.age % 500 > 250) box = Union(box, Around(e.x, e.y, 60.0));
        break;
    default:
        break;
    }
    return box;
}

// Cell index of a coordinate, limited to the grid.
int CellIndex(double v, double origin, int count)
{
    const double k = std::floor((v - origin) / kCellSize);
    if (!(k >= 0.0)) return 0;
    if (k > count - 1) return count - 1;
    return static_cast<int>(k);
}

// The cells a reach meets, as column and row ranges; false when it misses the grid.
bool CellsOf(const Reach& box, int& c0, int& c1, int& r0, int& r1)
{
    if (box.Empty() || box.x1 < kGridLeft || box.x0 >= kGridRight || box.y1 < kGridTop || box.y0 >= kGridBottom) {
        return false;
    }
    c0 = CellIndex(box.x0, kGridLeft, kGridColumns);
    c1 = CellIndex(box.x1, kGridLeft, kGridColumns);
    r0 = CellIndex(box.y0, kGridTop, kGridRows);
    r1 = CellIndex(box.y1, kGridTop, kGridRows);
    return true;
}

// Files the given reaches (empty for objects not filed), slot by slot so that
// every list rises. False when the entries would not fit.
bool File(Filing& filing, const Reach* boxes, int slots)
{
    int32_t* start = filing.start;
    for (int k = 0; k <= kGridCells; ++k) start[k] = 0;
    filing.outsideCount = 0;
    int64_t total = 0;
    for (int j = 0; j < slots; ++j) {
        const Reach& b = boxes[j];
        if (b.Empty()) continue;
        if (!(b.x0 >= kGridLeft && b.x1 < kGridRight && b.y0 >= kGridTop && b.y1 < kGridBottom)) {
            filing.outside[filing.outsideCount++] = static_cast<int16_t>(j);
        }
        int c0, c1, r0, r1;
        if (!CellsOf(b, c0, c1, r0, r1)) continue;
        total += static_cast<int64_t>(c1 - c0 + 1) * (r1 - r0 + 1);
        if (total > kFilingCapacity) return false;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) start[r * kGridColumns + c] += 1;
        }
    }
    // Each start becomes the end of its cell; filling from the highest slot down,
    // each moves back to the cell's first entry, and every list rises.
    for (int k = 1; k < kGridCells; ++k) start[k] += start[k - 1];
    start[kGridCells] = start[kGridCells - 1];
    for (int j = slots - 1; j >= 0; --j) {
        int c0, c1, r0, r1;
        if (!CellsOf(boxes[j], c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int k = r * kGridColumns + c;
                start[k] -= 1;
                filing.slot[start[k]] = static_cast<int16_t>(j);
            }
        }
    }
    return true;
}

// Cells that some bomb in flight may reach. A node anywhere else, with no ripple
// in use, would find nothing in the bomb and ripple coupling.
uint8_t bombNear[kGridCells];

bool MarkBombs()
{
    for (uint8_t& near : bombNear) near = 0;
    for (const MeshRipple& p : titleRipples) {
        if (p.active != 0) return false;  // ripples count their node visits: every node couples
    }
    for (const Bomb& b : bombs) {
        if (b.active == 0) continue;
        int c0, c1, r0, r1;
        if (!CellsOf(Around(b.x, b.y, 60.0), c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) bombNear[r * kGridColumns + c] = 1;
        }
    }
    return true;
}

// Where a node finds its objects: a cell of the grid, the outside lists for a
// node beyond the grid, or every slot for a position that is not a number.
constexpr int kOutside = -1;
constexpr int kEverySlot = -2;

int NodeCell(const MeshNode& n)
{
    if (!std::isfinite(n.x) || !std::isfinite(n.y)) return kEverySlot;
    const double x = n.x;
    const double y = n.y;
    if (!(x >= kGridLeft && x < kGridRight && y >= kGridTop && y < kGridBottom)) return kOutside;
    int c = static_cast<int>((n.x - static_cast<float>(kGridLeft)) / kCellSize);
    int r = static_cast<int>((n.y - static_cast<float>(kGridTop)) / kCellSize);
    if (c > kGridColumns - 1) c = kGridColumns - 1;
    if (r > kGridRows - 1) r = kGridRows - 1;
    return r * kGridColumns + c;
}

void CoupleAllEnemies(MeshNode& n)
{
    for (int j = 0; j < kEnemySlots; ++j) {
        if (enemies[j].active == 1) CoupleEnemy(n, enemies[j], reach[j]);
    }
}

void CoupleAllOrbs(MeshNode& n)
{
    for (LifeOrb& o : lifeOrbs) {
        if (o.active != 0) CoupleOrb(n, o);
    }
}

// The sweep; with filed set, enemies and orbs come from the filings, and with
// bombsMarked set the bomb coupling is left out where no bomb can reach.
void Sweep(const StepInputs& in, bool filed, bool bombsMarked)
{
    for (int r = 1; r < kMeshRows - 1; ++r) {
        for (int c = 1; c < kMeshColumns - 1; ++c) {
            MeshNode& n = NodeAt(gameMesh, c, r);
            if (in.bodyDrags) DragByBody(n);
            // The node's position holds until its own spring step below.
            const int cell = filed ? NodeCell(n) : kEverySlot;
            if (!bombsMarked || cell < 0 || bombNear[cell] != 0) CoupleMeshNode(c, r);
            if (in.respawnBlast) OpenRespawnRing(n, in.hx, in.hy);
            if (cell == kEverySlot) {
                CoupleAllEnemies(n);
                CoupleAllOrbs(n);
            } else if (cell == kOutside) {
                for (int i = 0; i < enemyFiling.outsideCount; ++i) {
                    const int j = enemyFiling.outside[i];
                    CoupleEnemy(n, enemies[j], reach[j]);
                }
                for (int i = 0; i < orbFiling.outsideCount; ++i) CoupleOrb(n, lifeOrbs[orbFiling.outside[i]]);
            } else {
                for (int i = enemyFiling.start[cell]; i < enemyFiling.start[cell + 1]; ++i) {
                    const int j = enemyFiling.slot[i];
                    CoupleEnemy(n, enemies[j], reach[j]);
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
    MeasureReach(in);
    Reach boxes[kEnemySlots];
    for (int j = 0; j < kEnemySlots; ++j) {
        boxes[j] = enemies[j].active == 1 ? EnemyReachBox(enemies[j], reach[j]) : kNowhere;
    }
    bool filed = File(enemyFiling, boxes, kEnemySlots);
    if (filed) {
        for (int k = 0; k < kLifeOrbSlots; ++k) {
            boxes[k] = lifeOrbs[k].active != 0 ? Around(lifeOrbs[k].x, lifeOrbs[k].y, 15.0) : kNowhere;
        }
        filed = File(orbFiling, boxes, kLifeOrbSlots);
    }
    Sweep(in, filed, filed && MarkBombs());
}

void UpdateGameMeshLiteral()
{
    ClearAccumulators();
    const StepInputs in = ReadStepInputs();
    MeasureReach(in);
    Sweep(in, false, false);
}
