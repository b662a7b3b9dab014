// The SnakeBoss and its chain. Every leader has a lower slot than its link, so
// the enemy pass moves the chain as one: each link is placed against its
// leader's position of this frame.
#include "game/bosses/SnakeBoss.h"

#include <cmath>

#include "game/bosses/ChainLink.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

void LayOutSnakeLinks(int bossSlot)
{
    const Enemy& boss = enemies[bossSlot];
    for (int i = 0; i < 50; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::SnakeLink, false)) continue;
        Enemy& link = enemies[slot];
        link.leader = i == 0 ? bossSlot : slot - 1;
        link.x = boss.x;
        link.y = boss.y;
    }
}

void UpdateSnakeBoss(int slot)
{
    Enemy& e = enemies[slot];
    // The charge: 200 frames in every 1200 straight at the head.
    if (e.age % 1200 >= 1000) {
        const float a = atan2f(playerBody[0].y - e.y, playerBody[0].x - e.x);
        e.vx += cosf(a);
        e.vy += sinf(a);
        e.heading = atan2f(e.vy, e.vx);
        return;
    }

    // Roaming: now and then a new turn, down or up one time in ten each,
    // straight on otherwise.
    if (GameRand() % 50 == 0) {
        const int t = GameRand() % 10;
        e.turnDir = t == 0 || t == 1 ? t : 2;
    }
    // Near a wall the age forces the turn, and the forced turn is kept.
    const double x = e.x;
    const double y = e.y;
    if (x < 40.0 || x > 600.0 || y < 40.0 || y > 440.0) e.turnDir = e.age % 300 < 150 ? 0 : 1;
    if (e.turnDir == 0) e.heading = static_cast<float>(static_cast<double>(e.heading) - 3.14 / 100.0);
    else if (e.turnDir == 1) e.heading = static_cast<float>(static_cast<double>(e.heading) + 3.14 / 100.0);
    // The heading is the steering direction itself, not the velocity's.
    e.vx += cosf(e.heading);
    e.vy += sinf(e.heading);
}

void UpdateSnakeLink(int slot)
{
    Enemy& e = enemies[slot];
    if (e.leader < 0 || e.leader >= kEnemySlots) return;
    // A freed leader keeps its last values, so the link follows where it was.
    PlaceBehindLeader(e, TurnAndNudge(e, enemies[e.leader]));
}
