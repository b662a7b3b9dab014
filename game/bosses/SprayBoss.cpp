// The SprayBoss and its two chains. The boss's phase is not kept: it follows the
// hit points every frame. Every leader lies in a lower slot than its link, so
// each link is set against its leader as already moved in this frame.
#include "game/bosses/SprayBoss.h"

#include <cmath>

#include "game/audio/Audio.h"
#include "game/bosses/ChainLink.h"
#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// The shot slot FireShot will take next, or -1 when all are in use.
int FirstFreeShotSlot()
{
    for (int i = 0; i < kEnemyShotSlots; ++i) {
        if (enemyShots[i].active == 0) return i;
    }
    return -1;
}

// A steering step of rate towards target on one axis, formed in double;
// nothing when the two are equal.
float SteerDouble(float position, float target, float velocity, double rate)
{
    if (position > target) return static_cast<float>(static_cast<double>(velocity) - rate);
    if (position < target) return static_cast<float>(static_cast<double>(velocity) + rate);
    return velocity;
}

// The same in float.
float SteerFloat(float position, float target, float velocity, float rate)
{
    if (position > target) return velocity - rate;
    if (position < target) return velocity + rate;
    return velocity;
}

// After age 500 the chains reach more gently while the head is on the left
// half (x 300 or less).
bool Gentle(const Enemy& e, const BodySegment& head)
{
    return e.age >= 500 && head.x <= 300.0f;
}

// Hangs the link 30 pixels from its leader, on the line to it, turning it
// towards the leader and nudging its velocity by the leader's. A leader outside
// the table (a link that no layout made) is not followed.
void FollowLeader(Enemy& e)
{
    if (e.leader < 0 || e.leader >= kEnemySlots) return;
    PlaceBehindLeader(e, TurnAndNudge(e, enemies[e.leader]));
}

// A tail's shot flies away from its leader at 8 while its stored heading, and
// so its picture, points towards it.
void FireTailShot(const Enemy& e)
{
    const int shot = FirstFreeShotSlot();
    if (shot < 0) return;
    FireShot(ShotKind::Plain, e.x, e.y, e.heading, 8.0f);
    const double back = static_cast<double>(e.heading) + 3.14;
    enemyShots[shot].vx = static_cast<float>(std::cos(back) * 8.0);
    enemyShots[shot].vy = static_cast<float>(std::sin(back) * 8.0);
}

}  // namespace

void LayOutSprayLinks(int bossSlot)
{
    const Enemy& boss = enemies[bossSlot];
    for (int i = 0; i < 30; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::SprayLink, false)) continue;
        Enemy& link = enemies[slot];
        if (i < 2) {
            link.mode = 0;
            link.leader = bossSlot;
        } else {
            link.mode = i < 28 ? 1 : 2;
            link.leader = slot - 2;
        }
        // The whole chain starts on its anchor's spot, 32 to the boss's right.
        link.x = link.targetX = boss.x + 32.0f;
        link.y = link.targetY = i % 2 == 0 ? boss.y - 100.0f : boss.y + 100.0f;
    }
}

void UpdateSprayBoss(int slot)
{
    Enemy& e = enemies[slot];
    e.vx = SteerDouble(e.x, e.targetX, e.vx, 0.3);
    e.vy = SteerDouble(e.y, e.targetY, e.vy, 0.3);

    // Strictly below half sprays; at exactly half the boss still pulses.
    if (e.hp < e.maxHp * 0.5f) {
        e.pulse = 0;
        // Remainders 401 to 499: 99 frames of every 500. The stream's direction
        // is drawn only for a shot that has a slot to go to.
        if (e.age % 500 > 400 && FirstFreeShotSlot() >= 0) {
            const float spread = static_cast<float>(GameRand() % 100 - 50) / 200.0f;
            const float h = static_cast<float>(static_cast<double>(spread) + 3.14159);
            FireShot(ShotKind::Plain, e.x - 32.0f, e.y, h, 8.0f);
        }
    } else if (e.age % 500 == 450) {
        e.pulse = 1;
        PlayEffect(sndPuu39);
    } else {
        e.pulse = 0;
    }
}

void UpdateSprayLink(int slot)
{
    Enemy& e = enemies[slot];
    const BodySegment& head = playerBody[0];
    switch (e.mode) {
    case 0:
        // An anchor holds its spot; it neither follows the boss nor turns.
        e.vx = SteerFloat(e.x, e.targetX, e.vx, 0.5f);
        e.vy = SteerFloat(e.y, e.targetY, e.vy, 0.5f);
        break;
    case 1: {
        const double rate = Gentle(e, head) ? 0.1 : 0.3;
        e.vx = SteerDouble(e.x, head.x, e.vx, rate);
        e.vy = SteerDouble(e.y, head.y, e.vy, rate);
        // The last 149 frames of every 500: the upper chain (even slots) drawn
        // up, the lower one down.
        if (e.age % 500 > 350) e.vy += slot % 2 == 0 ? -0.5f : 0.5f;
        FollowLeader(e);
        break;
    }
    case 2:
        if (Gentle(e, head)) {
            e.vx = SteerDouble(e.x, head.x, e.vx, 0.2);
            e.vy = SteerDouble(e.y, head.y, e.vy, 0.2);
        } else {
            e.vx = SteerFloat(e.x, head.x, e.vx, 0.5f);
            e.vy = SteerFloat(e.y, head.y, e.vy, 0.5f);
        }
        FollowLeader(e);
        // Five shots in the first 300 frames of every 500 from age 540 on, from
        // where the follow step set the link.
        if (e.age > 500 && e.age % 500 < 300 && e.age % 60 == 0) FireTailShot(e);
        break;
    default:
        break;
    }
}
