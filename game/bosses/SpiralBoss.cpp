// The SpiralBoss and its guards. The boss's third is not kept: it follows the hit
// points each frame, and the pattern clock is the boss's own age, so a boss that
// enters a third late starts its pattern where that age puts it. The guards'
// pull on the mesh is the mesh step's, by their age.
#include "game/bosses/SpiralBoss.h"

#include <cmath>

#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

constexpr int kGuards = 6;

// 0.3 a frame towards goal on one axis; none when it stands exactly there.
float SteerAxis(float v, float at, float goal)
{
    if (at > goal) return static_cast<float>(static_cast<double>(v) - 0.3);
    if (goal > at) return static_cast<float>(static_cast<double>(v) + 0.3);
    return v;
}

bool ShotSlotFree()
{
    for (const EnemyShot& shot : enemyShots)
        if (shot.active == 0) return true;
    return false;
}

// 50 shots 6.28 / 6.07 apart: six fans about 60 degrees apart. Ring A starts
// 16 pixels out, ring B at the centre and 30 degrees on.
void FireRingA(const Enemy& e)
{
    for (int k = 0; k < 50; ++k) {
        const float h = static_cast<float>(static_cast<double>(k) * 6.28 / 6.07);
        FireShot(ShotKind::Plain, 16.0f * cosf(h) + e.x, 16.0f * sinf(h) + e.y, h, 3.0f);
    }
}

void FireRingB(const Enemy& e)
{
    for (int k = 0; k < 50; ++k) {
        const float h = static_cast<float>(static_cast<double>(k) * 6.28 / 6.07 + 0.5233333333333333);
        FireShot(ShotKind::Plain, e.x, e.y, h, 3.0f);
    }
}

}  // namespace

void LayOutSpiralGuards(int bossSlot)
{
    for (int i = 0; i < kGuards; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::SpiralGuard, false)) continue;
        Enemy& guard = enemies[slot];
        guard.leader = i == 0 ? bossSlot : slot - 1;
        // About the screen centre, wherever the boss is; parent is not set.
        const float a = static_cast<float>(static_cast<double>(i) * 6.28) / 6.0f;
        guard.x = guard.targetX = cosf(a) * 220.0f + 320.0f;
        guard.y = guard.targetY = sinf(a) * 220.0f + 240.0f;
    }
}

void UpdateSpiralBoss(int slot)
{
    Enemy& e = enemies[slot];
    e.heading = 0.0f;
    e.vx = SteerAxis(e.vx, e.x, e.targetX);
    e.vy = SteerAxis(e.vy, e.y, e.targetY);

    const float oneThird = e.maxHp / 3.0f;
    const float twoThirds = (e.maxHp * 2.0f) / 3.0f;
    if (e.hp < oneThird) {
        // A random direction every second frame; with no shot slot free no
        // number is drawn.
        if (e.age % 2 == 0 && ShotSlotFree()) {
            const float g =
                static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.14 / 180.0);
            FireShot(ShotKind::Plain, 16.0f * cosf(g) + e.x, 16.0f * sinf(g) + e.y, g, 3.0f);
        }
    } else if (e.hp < twoThirds) {
        // 1.2 degrees a frame of age; quiet for the first 51 frames of each 800.
        if (e.age % 800 > 50) {
            const float s = static_cast<float>(
                static_cast<double>(static_cast<float>(static_cast<double>(e.age) * 1.2)) * 3.1415 / 180.0);
            FireShot(ShotKind::Spiral, e.x, e.y, s, 5.0f);
        }
    } else {
        const int k = e.age % 160;
        if (k == 0)
            FireRingA(e);
        else if (k == 80)
            FireRingB(e);
    }
}

void UpdateSpiralGuard(int slot)
{
    Enemy& e = enemies[slot];
    e.vx = SteerAxis(e.vx, e.x, e.targetX);
    e.vy = SteerAxis(e.vy, e.y, e.targetY);
}
