// The ArmBoss and its arms. The phases follow the hit points each frame: at two
// thirds and above a slow turn and one ring every 255 frames; below, random turn
// reversals and a second, offset ring; below one third the spin and the rush.
#include "game/bosses/ArmBoss.h"

#include <cmath>

#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

void FireRing(const Enemy& e, double offset)
{
    for (int j = 0; j < 12; ++j) {
        const float angle = static_cast<float>(j * 6.28 / 12.0 + offset);
        FireShot(ShotKind::Plain, e.x, e.y, angle, 3.0f);
    }
}

}  // namespace

void LayOutArmLinks(int bossSlot)
{
    const Enemy& boss = enemies[bossSlot];
    for (int i = 0; i < 30; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::ArmLink, false)) continue;
        Enemy& link = enemies[slot];
        if (i < 4) {
            link.leader = bossSlot;
            link.phase = static_cast<float>(i * 3.14) * 0.5f;
        } else {
            link.leader = slot - 4;
            link.phase = 0.0f;
        }
        link.x = boss.x;
        link.y = boss.y;
    }
}

void UpdateArmBoss(int slot)
{
    Enemy& e = enemies[slot];
    const float oneThird = e.maxHp / 3.0f;
    const float twoThirds = (e.maxHp * 2.0f) / 3.0f;
    if (e.hp < oneThird) {
        // The rush: the arms spin fast, no ring is fired.
        e.heading = static_cast<float>(static_cast<double>(e.heading) - 0.157);
        const float a = atan2f(playerBody[0].y - e.y, playerBody[0].x - e.x);
        e.vx += cosf(a) / 3.0f;
        e.vy += sinf(a) / 3.0f;
        return;
    }
    const bool wounded = e.hp < twoThirds;
    if (wounded && GameRand() % 500 == 150) e.turnDir = e.turnDir == 1 ? 0 : 1;
    if (e.turnDir == 0) e.heading = static_cast<float>(static_cast<double>(e.heading) - 0.00785);
    else e.heading = static_cast<float>(static_cast<double>(e.heading) + 0.00785);
    const int32_t k = e.age % 255;
    if (k == 0) FireRing(e, 0.0);
    // The second ring between the first one's shots, 20 frames later.
    if (wounded && k == 20) FireRing(e, 0.26166666666666666);
}

void UpdateArmLink(int slot)
{
    Enemy& e = enemies[slot];
    if (e.leader < 0 || e.leader >= kEnemySlots) return;
    const Enemy& l = enemies[e.leader];
    e.heading = atan2f(l.y - e.y, l.x - e.x);
    // Placed, not moved: 30 pixels from the leader, opposite the arm's direction.
    const float theta = l.heading + e.phase;
    e.x = static_cast<float>(static_cast<double>(l.x) + std::cos(static_cast<double>(theta) + 3.14) * 30.0);
    e.y = static_cast<float>(static_cast<double>(l.y) + std::sin(static_cast<double>(theta) + 3.14) * 30.0);
}
