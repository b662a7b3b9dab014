// The FormationBoss and its links. The boss's phase follows its hit points each
// frame: from half and above it accelerates once a frame towards its target and
// fires a Plain ring every 200 frames; below half it accelerates twice as hard
// and lays nine slow Drag rings in every 200. The links steer to their points.
#include "game/bosses/FormationBoss.h"

#include <cmath>
#include <cstdint>

#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

constexpr int kLinks = 50;

// The figure the links draw on a 32-pixel grid, and the second figure, their
// home points, which they take once the boss is down to 15000 hit points.
constexpr int32_t formationX[kLinks] = {192, 192, 192, 192, 224, 256, 288, 320, 352, 448, 480, 512, 544,
                                        576, 608, 192, 64,  96,  128, 160, 192, 288, 320, 352, 384, 416,
                                        448, 480, 512, 0,   32,  64,  96,  128, 160, 192, 224, 448, 480,
                                        512, 544, 576, 608, 192, 224, 256, 288, 320, 320, 320};
constexpr int32_t formationY[kLinks] = {0,   32,  64,  96,  96,  96,  96,  96,  96,  96,  96,  96,  96,
                                        96,  96,  128, 160, 160, 160, 160, 160, 224, 224, 224, 224, 224,
                                        224, 224, 224, 288, 288, 288, 288, 288, 288, 288, 288, 320, 320,
                                        320, 320, 320, 320, 384, 384, 384, 384, 384, 416, 448};
constexpr int32_t formationHomeX[kLinks] = {96,  480, 96,  480, 96,  480, 96,  224, 352, 384, 416, 448, 480,
                                            96,  224, 480, 224, 480, 224, 480, 224, 96,  128, 160, 192, 224,
                                            256, 288, 320, 352, 224, 512, 544, 576, 608, 224, 224, 0,   32,
                                            64,  96,  224, 320, 352, 384, 416, 448, 480, 320, 320};
constexpr int32_t formationHomeY[kLinks] = {448, 448, 416, 416, 384, 384, 352, 352, 352, 352, 352, 352, 352,
                                            320, 320, 320, 288, 288, 256, 256, 224, 192, 192, 192, 192, 192,
                                            192, 192, 192, 192, 160, 160, 160, 160, 160, 128, 96,  64,  64,
                                            64,  64,  64,  64,  64,  64,  64,  64,  64,  32,  0};

// A ring of five shots about the boss, 56 pixels out, the first 1.57 / 7 short
// of its heading; each shot takes the first free slot (or is dropped).
void FireRing(const Enemy& e, int kind, float speed)
{
    for (int k = 0; k < 5; ++k) {
        const float h = static_cast<float>(static_cast<double>(e.heading) +
                                           (static_cast<double>(k) * 6.28 / 5.0 - 0.22428571428571428));
        FireShot(kind, cosf(h) * 56.0f + e.x, sinf(h) * 56.0f + e.y, h, speed);
    }
}

// 0.3 a frame towards goal on one axis; none when it stands exactly there.
float SteerAxis(float v, float at, float goal)
{
    if (at > goal) return static_cast<float>(static_cast<double>(v) - 0.3);
    if (at < goal) return static_cast<float>(static_cast<double>(v) + 0.3);
    return v;
}

}  // namespace

void LayOutFormationLinks(int bossSlot)
{
    for (int i = 0; i < kLinks; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::FormationLink, false)) continue;
        Enemy& link = enemies[slot];
        link.leader = i == 0 ? bossSlot : slot - 1;
        link.parent = bossSlot;
        // On the formation point from the start, wherever the boss is.
        link.x = link.targetX = static_cast<float>(formationX[i]);
        link.y = link.targetY = static_cast<float>(formationY[i]);
        link.homeX = static_cast<float>(formationHomeX[i]);
        link.homeY = static_cast<float>(formationHomeY[i]);
    }
}

void UpdateFormationBoss(int slot)
{
    Enemy& e = enemies[slot];
    // One turn reversal in a thousand frames or so; any value but 1 becomes 1.
    if (GameRand() % 1000 == 0) e.turnDir = e.turnDir == 1 ? 0 : 1;
    if (e.turnDir == 0)
        e.heading = static_cast<float>(static_cast<double>(e.heading) - 0.010466666666666668);
    else
        e.heading = static_cast<float>(static_cast<double>(e.heading) + 0.010466666666666668);

    if (e.age % 250 == 0) {
        // x -40 to 519, y -40 to 359: beyond a wall the boss is pulled against it.
        e.targetX = static_cast<float>(GameRand() % 560 - 40);
        e.targetY = static_cast<float>(GameRand() % 400 - 40);
    }
    const float a = atan2f(e.targetY - e.y, e.targetX - e.x);

    if (e.hp < e.maxHp * 0.5f) {
        e.vx = (e.vx + cosf(a)) + cosf(a);
        e.vy = (e.vy + sinf(a)) + sinf(a);
        // Remainders 164 to 196 in steps of 4: nine slow rings.
        if (e.age % 200 > 160 && e.age % 4 == 0) FireRing(e, ShotKind::Drag, 1.0f);
    } else {
        e.vx += cosf(a);
        e.vy += sinf(a);
        if (e.age % 200 == 160) FireRing(e, ShotKind::Plain, 3.0f);
    }
}

void UpdateFormationLink(int slot)
{
    Enemy& e = enemies[slot];
    // A link that a wave file names as a row of its own has no boss behind it.
    if (e.parent < 0 || e.parent >= kEnemySlots) return;
    // The fixed 15000, not half the boss's hit points; a dead boss keeps its last
    // (negative) hit points, so its links stay home.
    const bool formed = enemies[e.parent].hp > 15000.0f;
    const float goalX = formed ? e.targetX : e.homeX;
    const float goalY = formed ? e.targetY : e.homeY;
    e.vx = SteerAxis(e.vx, e.x, goalX);
    e.vy = SteerAxis(e.vy, e.y, goalY);
}
