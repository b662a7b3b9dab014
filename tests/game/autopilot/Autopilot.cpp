// The test player: where to aim, how to steer there, when to throw, what to avoid.
#include "Autopilot.h"

#include <cmath>

#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace Autopilot {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPairReach = 118.0f;  // a Lure rests 83-115 px ahead, a Blast 130-150
constexpr float kLureReach = 100.0f;
constexpr float kFieldLeft = 16.0f, kFieldRight = 624.0f, kFieldTop = 16.0f, kFieldBottom = 464.0f;

// Against the GiantBoss by the rules. It touches the head within 168 pixels, and the
// merged blob hurts it only within 92 of its centre.
constexpr float kBlobIn = 62.0f;     // how far from the boss each blob is drawn in
constexpr float kBlobHold = 60.0f;   // where the merged blob is held, on the head's side
constexpr float kBlobStep = 80.0f;   // a Lure this far along a blob's way
constexpr float kBlobReach = 110.0f; // thrown from as far back as a Lure will go
constexpr int kNearLook = 12;        // frames the steering looks ahead in its wave
constexpr float kNearMargin = 8.0f;  // and how close to an enemy's touch it goes
constexpr float kRoundTurn = 1.0f;   // the head goes round the boss beyond this turn
constexpr float kRoundRadius = 210.0f, kRoundStep = 0.6f;
// A Missile: how far from it the head waits, clear of the walls, and from which of
// its frames on the steering thinks of nothing but the shots.
constexpr float kMissileAway = 260.0f, kMissileWall = 60.0f;
constexpr int kMissileDodge = 40;

// The nine steering choices: none, then the eight directions, and what each adds
// to the head's velocity in a frame.
struct Option {
    bool left, right, up, down;
    float dvx, dvy;
};
const Option kOptions[9] = {
    {false, false, false, false, 0.0f, 0.0f},   {false, true, false, false, 0.4f, 0.0f},
    {false, true, false, true, 0.28f, 0.28f},   {false, false, false, true, 0.0f, 0.4f},
    {true, false, false, true, -0.28f, 0.28f},  {true, false, false, false, -0.4f, 0.0f},
    {true, false, true, false, -0.28f, -0.28f}, {false, false, true, false, 0.0f, -0.4f},
    {false, true, true, false, 0.28f, -0.28f},
};

float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

float AngleBetween(float a, float b)
{
    float d = std::fmod(a - b, 2.0f * kPi);
    if (d > kPi) d -= 2.0f * kPi;
    if (d < -kPi) d += 2.0f * kPi;
    return std::fabs(d);
}

// The squared distance at which a shot of this kind hits the head, or 0 for none.
float ShotRadius(const EnemyShot& s)
{
    switch (s.kind) {
    case ShotKind::Plain: return 14.2f;
    case ShotKind::Drag: return s.age > 250 ? 0.0f : 20.0f;
    case ShotKind::Missile: return 44.8f;
    default: return 20.0f;
    }
}

}  // namespace

Pilot::Pilot(bool protectedPlay) : protected_(protectedPlay) {}

void Pilot::Remember()
{
    for (int j = 0; j < kEnemySlots; ++j) {
        const Enemy& e = enemies[j];
        Memory& m = memory_[j];
        if (e.active != 1 && e.pending != 1) {
            m = Memory{};
            continue;
        }
        if (m.age < 0 || e.age < m.age) {
            m.meanX = e.x;
            m.meanY = e.y;
            m.moveX = m.moveY = 0.0f;
            m.claimedUntil = -1;
        } else {
            m.meanX += (e.x - m.meanX) / 40.0f;
            m.meanY += (e.y - m.meanY) / 40.0f;
            m.moveX = e.x - m.lastX;
            m.moveY = e.y - m.lastY;
        }
        m.lastX = e.x;
        m.lastY = e.y;
        // A child turning about its boss (arms, rings, guards) is foreseen along
        // its circle, not along a straight line.
        if (e.isChild == 1 && e.parent >= 0 && e.parent < kEnemySlots && enemies[e.parent].active == 1) {
            const Enemy& boss = enemies[e.parent];
            m.turn = std::atan2(e.y - boss.y, e.x - boss.x);
            float spin = m.turn - m.lastTurn;
            if (spin > kPi) spin -= 2.0f * kPi;
            if (spin < -kPi) spin += 2.0f * kPi;
            m.spin = m.age < 0 ? 0.0f : spin;
            m.lastTurn = m.turn;
        } else {
            m.spin = 0.0f;
        }
        m.age = e.age;
    }
}

// An enemy that a pair thrown now can crush: in play, or about to appear soon
// enough to stand at its spawn point when the pair goes off.
bool Pilot::Target(int slot) const
{
    const Enemy& e = enemies[slot];
    if (e.isChild != 0 || e.kind == EnemyKind::GiantBoss || e.kind == EnemyKind::MergeBlob) return false;
    if (e.active == 1) return e.dying == 0;
    return e.pending == 1 && e.appearDelay - e.appearTimer < 190;
}

// Where the enemy will be in `horizon` frames, as well as the pilot can tell.
void Pilot::Predict(int slot, float horizon, float& px, float& py) const
{
    const Enemy& e = enemies[slot];
    const Memory& m = memory_[slot];
    const BodySegment& head = playerBody[0];
    px = e.x;
    py = e.y;
    if (e.active != 1 || e.age + horizon <= 105.0f) {
        // Still waiting or fading in: it stands where it appeared.
    } else {
        switch (e.kind) {
        case EnemyKind::Sniper:
        case EnemyKind::CrossShooter:
        case EnemyKind::FanShooter:
        case EnemyKind::Hopper:
            px = e.targetX;
            py = e.targetY;
            break;
        case EnemyKind::Flocker:
        case EnemyKind::ShyFlocker:
        case EnemyKind::WobbleFlocker:
        case EnemyKind::ChasingWorm:
            // They fly at the head: half way there.
            px = m.meanX + (head.x - m.meanX) * 0.5f;
            py = m.meanY + (head.y - m.meanY) * 0.5f;
            break;
        default:
            px = m.meanX;
            py = m.meanY;
            break;
        }
    }
    px = Clamp(px, kFieldLeft, kFieldRight);
    py = Clamp(py, kFieldTop, kFieldBottom);
}

// Where an enemy will stand some frames from now, for keeping clear of it: along
// its last frame's move (for at most 15 frames), or about its boss for a child
// that turns with it.
void Pilot::Ahead(int slot, int frames, float& px, float& py) const
{
    const Enemy& e = enemies[slot];
    const Memory& m = memory_[slot];
    const float t = static_cast<float>(frames < 15 ? frames : 15);
    if (m.spin != 0.0f && std::fabs(m.spin) < 0.5f && e.parent >= 0 && e.parent < kEnemySlots) {
        const Enemy& boss = enemies[e.parent];
        const Memory& bm = memory_[e.parent];
        const float dx = e.x - boss.x, dy = e.y - boss.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = m.turn + m.spin * frames;
        px = boss.x + bm.moveX * t + std::cos(a) * r;
        py = boss.y + bm.moveY * t + std::sin(a) * r;
        return;
    }
    px = e.x + m.moveX * t;
    py = e.y + m.moveY * t;
}

int Pilot::FreeBombSlots() const
{
    int n = 0;
    for (const Bomb& b : bombs) n += b.active == 0;
    return n;
}

// Where a GiantBoss's blob is drawn to, or false while it waits there for the others.
// Protected, every blob goes to the boss's middle, and the four, once one, are held
// there. By the rules every Lure is thrown from outside the boss's reach (it touches
// the head within 168 pixels): each blob is drawn straight in towards the boss
// until it is about 60 pixels from its centre, where the four lie close enough to
// find each other and merge; the merged blob is then held there by Lures on the
// head's side of the boss.
bool Pilot::BlobGoal(const Enemy& b, const Enemy& boss, float& goalX, float& goalY) const
{
    const float cx = boss.targetX, cy = boss.targetY;
    if (protected_) {
        goalX = cx;
        goalY = cy;
        const float dx = cx - b.x, dy = cy - b.y;
        return b.mass >= 4 || std::sqrt(dx * dx + dy * dy) > 40.0f;
    }
    const float bx = b.x - cx, by = b.y - cy;
    const float r = std::sqrt(bx * bx + by * by);
    if (b.mass >= 4) {
        const BodySegment& head = playerBody[0];
        const float hx = head.x - cx, hy = head.y - cy;
        const float h = std::fmax(1.0f, std::sqrt(hx * hx + hy * hy));
        goalX = cx + hx / h * kBlobHold;
        goalY = cy + hy / h * kBlobHold;
        return true;
    }
    if (!(r > kBlobIn + 15.0f)) return false;
    goalX = cx + bx / r * kBlobIn;
    goalY = cy + by / r * kBlobIn;
    return true;
}

// The Lure for the blob nearest to be drawn: thrown a step along the blob's way to
// its goal (protected, onto the goal itself once the blob is near it), unless a
// Lure is already drawing it that way.
Pilot::Aim Pilot::BlobAim(int bossSlot)
{
    const Enemy& boss = enemies[bossSlot];
    const BodySegment& head = playerBody[0];
    const float stepMax = protected_ ? 90.0f : kBlobStep;
    const float near = protected_ ? 40.0f : 0.0f;
    const float arrived = protected_ ? 40.0f : 20.0f;
    Aim aim;
    float best = 1e30f;
    for (int j = 0; j < kEnemySlots; ++j) {
        const Enemy& b = enemies[j];
        if (b.active != 1 || b.kind != EnemyKind::MergeBlob) continue;
        float goalX, goalY;
        if (!BlobGoal(b, boss, goalX, goalY)) continue;
        const float dx = goalX - b.x, dy = goalY - b.y;
        const float way = std::sqrt(dx * dx + dy * dy);
        const float d = protected_ ? way : std::fmax(1.0f, way);
        float lx = goalX, ly = goalY;
        if (d > near) {
            const float step = std::fmin(stepMax, d);
            lx = b.x + dx / d * step;
            ly = b.y + dy / d * step;
        }
        bool drawn = false;
        for (const Bomb& bomb : bombs) {
            if (bomb.active != 1 || bomb.kind != BombKind::Lure || bomb.timer > 150) continue;
            const float ox = bomb.x - b.x, oy = bomb.y - b.y;
            const float toGoal = (bomb.x - goalX) * (bomb.x - goalX) + (bomb.y - goalY) * (bomb.y - goalY);
            if (ox * ox + oy * oy < 14000.0f && (toGoal < d * d || d <= arrived)) drawn = true;
        }
        if (drawn) continue;
        const float hx = lx - head.x, hy = ly - head.y;
        const float cost = std::sqrt(hx * hx + hy * hy);
        if (cost < best) {
            best = cost;
            aim.valid = true;
            aim.x = lx;
            aim.y = ly;
            aim.reach = protected_ ? kLureReach : kBlobReach;
            aim.lureOnly = true;
            aim.slot = j;
        }
    }
    return aim;
}

// A Missile waiting on its boss is launched at where the head is in its 60th
// frame, at 14 pixels a frame, and hits within 45 pixels: only a head far from it
// and moving across its line gets out of the way. By the rules the pilot backs off
// to such a place, clear of the walls, while one waits.
Pilot::Aim Pilot::AwayFromMissile() const
{
    const BodySegment& head = playerBody[0];
    Aim place;
    for (const EnemyShot& shot : enemyShots) {
        if (shot.active != 1 || shot.kind != ShotKind::Missile || shot.age >= 60) continue;
        float best = 1e30f;
        for (float y = kMissileWall; y <= 480.0f - kMissileWall; y += 20.0f) {
            for (float x = kMissileWall; x <= 640.0f - kMissileWall; x += 20.0f) {
                const float mx = x - shot.x, my = y - shot.y;
                if (mx * mx + my * my < kMissileAway * kMissileAway) continue;
                const float hx = x - head.x, hy = y - head.y;
                if (hx * hx + hy * hy < best) {
                    best = hx * hx + hy * hy;
                    place.valid = true;
                    place.x = x;
                    place.y = y;
                }
            }
        }
        place.slot = -3;
        return place;
    }
    return place;
}

// A Missile about to leave, or just left: the steering then weighs its whole look
// ahead, in which the Missile's launch at the head is foreseen.
bool Pilot::MissileSoon() const
{
    for (const EnemyShot& shot : enemyShots) {
        if (shot.active == 1 && shot.kind == ShotKind::Missile && shot.age >= kMissileDodge && shot.age < 90) return true;
    }
    return false;
}

Pilot::Aim Pilot::ChooseAim()
{
    const BodySegment& head = playerBody[0];
    int giant = -1;
    for (int j = 0; j < kEnemySlots; ++j) {
        if (enemies[j].active == 1 && enemies[j].kind == EnemyKind::GiantBoss && enemies[j].dying == 0) giant = j;
    }
    Aim aim;
    float best = 1e30f;
    for (int j = 0; j < kEnemySlots; ++j) {
        if (!Target(j) || memory_[j].claimedUntil >= frame_) continue;
        float px, py;
        Predict(j, 200.0f, px, py);
        const float dx = px - head.x, dy = py - head.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // How far the head is from a place to throw from: on the circle at the
        // throw's reach, coming in (from inside, it has to go out and turn).
        float cost = d > kPairReach ? d - kPairReach : 2.0f * (kPairReach - d) + 40.0f;
        // The spot already aimed at is kept unless another is clearly nearer.
        if (j == aimSlot_) cost -= 80.0f;
        // Prefer a spot where several can be crushed at once.
        for (int k = 0; k < kEnemySlots; ++k) {
            if (k == j || !Target(k)) continue;
            const float ex = enemies[k].x - px, ey = enemies[k].y - py;
            if (ex * ex + ey * ey < 3600.0f) cost -= 40.0f;
        }
        if (giant >= 0 && d > 260.0f) continue;
        if (cost < best) {
            best = cost;
            aim.valid = true;
            aim.x = px;
            aim.y = py;
            aim.reach = kPairReach;
            aim.slot = j;
        }
    }
    giant_ = giant;
    if (!aim.valid && giant >= 0) aim = BlobAim(giant);
    // An aim followed too long without a throw is given up for a while.
    if (aim.slot != aimSlot_) {
        aimSlot_ = aim.slot;
        aimSince_ = frame_;
        goingOut_ = false;
    } else if (aim.valid && frame_ - aimSince_ > 420) {
        memory_[aim.slot].claimedUntil = frame_ + 120;
        aimSlot_ = -1;
        goingOut_ = false;
    }
    return aim;
}

// How close the head would come to what can hurt it over the next frames (at most
// `within`), when steering with this option all along, and how far inside `margin`
// pixels of an enemy's touch (by the rules only).
float Pilot::Danger(int option, int within, float margin) const
{
    const BodySegment& head = playerBody[0];
    // A waiting Missile is launched at the head's place of its 60th frame at 14
    // pixels a frame: the look ahead reaches past its launch.
    int horizon = 30;
    for (const EnemyShot& s : enemyShots) {
        if (s.active == 1 && s.kind == ShotKind::Missile && s.age < 60) horizon = 60 - s.age + 30 > horizon ? 60 - s.age + 30 : horizon;
    }
    if (within < horizon) horizon = within;
    float hx[100], hy[100];
    float x = head.x, y = head.y, vx = head.vx, vy = head.vy;
    for (int t = 1; t <= horizon; ++t) {
        vx = (vx + kOptions[option].dvx) * 0.86f;
        vy = (vy + kOptions[option].dvy) * 0.86f;
        x = Clamp(x + vx, kFieldLeft, kFieldRight);
        y = Clamp(y + vy, kFieldTop, kFieldBottom);
        hx[t] = x;
        hy[t] = y;
    }
    float danger = 0.0f;
    for (int t = 1; t <= horizon; ++t) {
        if ((t % 3) != 0 && t > 6) continue;
        x = hx[t];
        y = hy[t];
        const float weight = (spawnFrames + t > 160 ? 1.0f : 0.4f) / (1.0f + t / 10.0f);
        if (t <= 30) {
            for (int j = 0; j < kEnemySlots; ++j) {
                const Enemy& e = enemies[j];
                if (e.active != 1 || e.age + t <= 110) continue;
                float ax, ay;
                Ahead(j, t, ax, ay);
                const float ex = ax - x, ey = ay - y;
                const float touch = 0.875f * e.size + 7.0f;
                const float reach = touch + margin;
                if (std::fabs(ex) > reach || std::fabs(ey) > reach) continue;
                const float c = std::sqrt(ex * ex + ey * ey) - touch;
                if (c < margin) danger += (margin - c) * (margin - c) * weight;
            }
        }
        for (const EnemyShot& s : enemyShots) {
            if (s.active != 1) continue;
            const float r = ShotRadius(s);
            if (r <= 0.0f) continue;
            float sx = s.x + s.vx * t, sy = s.y + s.vy * t;
            if (s.kind == ShotKind::Missile && s.age < 60) {
                const int launch = 60 - s.age;
                if (t > launch) {
                    const float ax = hx[launch > 0 ? launch : 1] - s.x, ay = hy[launch > 0 ? launch : 1] - s.y;
                    const float a = std::atan2(ay, ax);
                    sx = s.x + std::cos(a) * 14.0f * (t - launch);
                    sy = s.y + std::sin(a) * 14.0f * (t - launch);
                } else {
                    sx = s.x;
                    sy = s.y;
                }
            } else if (t > 30) {
                continue;
            }
            sx -= x;
            sy -= y;
            const float reach = r + 16.0f;
            if (std::fabs(sx) > reach || std::fabs(sy) > reach) continue;
            const float c = std::sqrt(sx * sx + sy * sy) - r;
            if (c < 16.0f) danger += (16.0f - c) * (16.0f - c) * weight * 2.0f;
        }
        const float wall = std::fmin(std::fmin(x - kFieldLeft, kFieldRight - x), std::fmin(y - kFieldTop, kFieldBottom - y));
        if (wall < 24.0f) danger += (24.0f - wall) * 2.0f * weight;
    }
    return danger;
}

// How crowded a place is and will stay: near enemies, and anywhere on the circle
// that a boss's turning child sweeps.
float Pilot::Risk(float x, float y) const
{
    float risk = 0.0f;
    for (int j = 0; j < kEnemySlots; ++j) {
        const Enemy& e = enemies[j];
        if (e.active != 1 || e.age < 60) continue;
        const Memory& m = memory_[j];
        const float spread = 0.875f * e.size + 30.0f;
        if (m.spin != 0.0f && e.parent >= 0 && e.parent < kEnemySlots) {
            const Enemy& boss = enemies[e.parent];
            const float r = std::sqrt((e.x - boss.x) * (e.x - boss.x) + (e.y - boss.y) * (e.y - boss.y));
            const float d = std::sqrt((x - boss.x) * (x - boss.x) + (y - boss.y) * (y - boss.y)) - r;
            risk += std::exp(-d * d / (2.0f * spread * spread)) * 0.5f;
        } else {
            const float dx = x - (e.x + m.moveX * 10.0f), dy = y - (e.y + m.moveY * 10.0f);
            risk += std::exp(-(dx * dx + dy * dy) / (2.0f * spread * spread)) * 1.5f;
        }
    }
    // Shots that will pass here in the next second.
    for (const EnemyShot& s : enemyShots) {
        if (s.active != 1) continue;
        const float r = ShotRadius(s) + 20.0f;
        if (r <= 20.0f) continue;
        for (int t = 0; t <= 60; t += 10) {
            const float dx = x - (s.x + s.vx * t), dy = y - (s.y + s.vy * t);
            if (std::fabs(dx) > 3.0f * r || std::fabs(dy) > 3.0f * r) continue;
            risk += 0.3f * std::exp(-(dx * dx + dy * dy) / (2.0f * r * r)) / (1.0f + t / 30.0f);
        }
    }
    // Walls leave no way out: a corner is the worst place of all.
    const float wallX = std::fmin(x - kFieldLeft, kFieldRight - x), wallY = std::fmin(y - kFieldTop, kFieldBottom - y);
    if (wallX < 70.0f) risk += (70.0f - wallX) / 70.0f;
    if (wallY < 70.0f) risk += (70.0f - wallY) / 70.0f;
    return risk;
}

// The least crowded place on a coarse grid, nearer places first among equals.
Pilot::Aim Pilot::SafePlace() const
{
    const BodySegment& head = playerBody[0];
    Aim place;
    float best = 1e30f;
    for (float y = 40.0f; y <= 440.0f; y += 40.0f) {
        for (float x = 40.0f; x <= 600.0f; x += 40.0f) {
            const float d = std::sqrt((x - head.x) * (x - head.x) + (y - head.y) * (y - head.y));
            const float cost = Risk(x, y) + d / 600.0f;
            if (cost < best) {
                best = cost;
                place.x = x;
                place.y = y;
            }
        }
    }
    place.valid = true;
    place.reach = 0.0f;
    return place;
}

Held Pilot::Steer(const Aim& aim)
{
    const BodySegment& head = playerBody[0];
    Held held;
    float gx = head.x, gy = head.y;
    if (aim.valid) {
        const float dx = aim.x - head.x, dy = aim.y - head.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (goingOut_) {
            const float ox = outX_ - head.x, oy = outY_ - head.y;
            if (d >= aim.reach + 12.0f || ox * ox + oy * oy < 144.0f) goingOut_ = false;
        } else if (d < aim.reach - 28.0f) {
            // Too close to throw: out to the circle the throw is made from, at
            // its point nearest the head that lies well inside the field.
            goingOut_ = true;
            float nearest = 1e30f;
            for (int k = 0; k < 16; ++k) {
                const float a = k * kPi / 8.0f;
                const float px = aim.x + std::cos(a) * (aim.reach + 35.0f);
                const float py = aim.y + std::sin(a) * (aim.reach + 35.0f);
                if (px < 40.0f || px > 600.0f || py < 40.0f || py > 440.0f) continue;
                const float hx = px - head.x, hy = py - head.y;
                if (hx * hx + hy * hy < nearest) {
                    nearest = hx * hx + hy * hy;
                    outX_ = px;
                    outY_ = py;
                }
            }
            if (nearest > 1e29f) goingOut_ = false;
        }
        if (goingOut_) {
            gx = outX_;
            gy = outY_;
        } else {
            gx = aim.x;
            gy = aim.y;
        }
        // By the rules, the head goes round the GiantBoss rather than through it.
        if (!protected_ && giant_ >= 0) {
            const Enemy& boss = enemies[giant_];
            const float hx = head.x - boss.x, hy = head.y - boss.y;
            const float ah = std::atan2(hy, hx), ag = std::atan2(gy - boss.y, gx - boss.x);
            float turn = std::fmod(ag - ah, 2.0f * kPi);
            if (turn > kPi) turn -= 2.0f * kPi;
            if (turn < -kPi) turn += 2.0f * kPi;
            if (std::fabs(turn) > kRoundTurn) {
                const float r = std::fmax(kRoundRadius, std::sqrt(hx * hx + hy * hy));
                const float a = ah + (turn > 0.0f ? kRoundStep : -kRoundStep);
                gx = Clamp(boss.x + std::cos(a) * r, 40.0f, 600.0f);
                gy = Clamp(boss.y + std::sin(a) * r, 40.0f, 440.0f);
            }
        }

        // A throw, when the head is at its distance and can face the spot.
        const int needed = aim.lureOnly ? 1 : 2;
        if (aim.reach > 0.0f && !goingOut_ && std::fabs(d - aim.reach) < 28.0f && FreeBombSlots() >= needed && releasedThrow_ &&
            frame_ - lastThrow_ >= 12 && gameFrames >= 6) {
            int bestOption = -1;
            float bestError = 0.07f;
            for (int o = 0; o < 9; ++o) {
                const float vx = head.vx + kOptions[o].dvx, vy = head.vy + kOptions[o].dvy;
                if (vx * vx + vy * vy < 0.25f) continue;
                const float heading = std::atan2(vy, vx);
                const float bearing = std::atan2(aim.y - (head.y + vy), aim.x - (head.x + vx));
                const float error = AngleBetween(heading, bearing);
                if (error < bestError && (protected_ || (giant_ >= 0 ? Danger(o, kNearLook, kNearMargin) < 400.0f : Danger(o) < 400.0f))) {
                    bestError = error;
                    bestOption = o;
                }
            }
            if (bestOption >= 0) {
                const Option& o = kOptions[bestOption];
                held.left = o.left;
                held.right = o.right;
                held.up = o.up;
                held.down = o.down;
                held.lure = true;
                held.blast = !aim.lureOnly;
                lastThrow_ = frame_;
                aimSince_ = frame_;
                if (aim.lureOnly) {
                    ++lures_;
                } else {
                    ++pairs_;
                }
                // The enemy aimed at, and any about to be caught with it, wait for
                // this pair; a boss takes more than one, so it is free again soon.
                for (int k = 0; k < kEnemySlots; ++k) {
                    if (!Target(k)) continue;
                    const float ex = enemies[k].x - aim.x, ey = enemies[k].y - aim.y;
                    if (k != aim.slot && ex * ex + ey * ey >= 2000.0f) continue;
                    memory_[k].claimedUntil = frame_ + (enemies[k].maxHp > 6000.0f ? 70 : 205);
                }
                return held;
            }
        }
    }

    // Steering: the choice that brings the head nearest its goal in a few frames,
    // weighed by the rules against what could hurt it on the way.
    int bestOption = 0;
    float bestCost = 1e30f;
    for (int o = 0; o < 9; ++o) {
        float x = head.x, y = head.y, vx = head.vx, vy = head.vy;
        for (int t = 0; t < 12; ++t) {
            vx = (vx + kOptions[o].dvx) * 0.86f;
            vy = (vy + kOptions[o].dvy) * 0.86f;
            x += vx;
            y += vy;
        }
        const float dx = gx - x, dy = gy - y;
        float cost = std::sqrt(dx * dx + dy * dy);
        // In the GiantBoss's wave, between its Missiles, only what is near: the
        // head has to stand just outside the boss's reach to throw.
        if (!protected_) cost += (giant_ >= 0 && !MissileSoon() ? Danger(o, kNearLook, kNearMargin) : Danger(o)) * 0.08f;
        if (cost < bestCost) {
            bestCost = cost;
            bestOption = o;
        }
    }
    const Option& o = kOptions[bestOption];
    held.left = o.left;
    held.right = o.right;
    held.up = o.up;
    held.down = o.down;
    return held;
}

Held Pilot::Decide()
{
    Held held;
    Remember();
    if (scene == Scene::Play && paused == 0 && playerDead == 0) {
        // By the rules, a return from death is spent getting out of the crowd.
        Aim away;
        if (!protected_) away = AwayFromMissile();
        if (!protected_ && spawnFrames < 150) {
            Aim place = SafePlace();
            place.slot = -2;
            held = Steer(place);
        } else if (away.valid) {
            held = Steer(away);
        } else {
            held = Steer(ChooseAim());
        }
    }
    releasedThrow_ = !held.blast && !held.lure;
    ++frame_;
    return held;
}

void Pilot::PlayFrame()
{
    const Held held = Decide();
    if (scene != Scene::Play) return;  // the front end and the ending take the script's keys
    if (protected_ && scene == Scene::Play && playerDead == 0) spawnFrames = 0;
    LunaTest::SetKey(DIK_LEFT, held.left);
    LunaTest::SetKey(DIK_RIGHT, held.right);
    LunaTest::SetKey(DIK_UP, held.up);
    LunaTest::SetKey(DIK_DOWN, held.down);
    LunaTest::SetKey(DIK_Z, held.blast);
    LunaTest::SetKey(DIK_X, held.lure);
}

}  // namespace Autopilot
