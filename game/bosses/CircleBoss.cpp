// The CircleBoss and its guards. The boss's pulse is only a word set for the
// frame; the game-mesh step, later in the same frame, blows the hole. The
// guards' chain of leaders serves only to take the circle apart in order.
#include "game/bosses/CircleBoss.h"

#include <cmath>

#include "game/audio/Audio.h"
#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// One axis of a guard: a constant pull of 0.1 towards its spot (formed in
// double), none when it stands exactly on it.
float PullTowards(float position, float spot, float velocity)
{
    if (position > spot) return static_cast<float>(static_cast<double>(velocity) - 0.1);
    if (spot > position) return static_cast<float>(static_cast<double>(velocity) + 0.1);
    return velocity;
}

}  // namespace

void LayOutCircleGuards(int bossSlot)
{
    for (int i = 0; i < 50; ++i) {
        const int slot = childCursor + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::CircleGuard, false)) continue;
        Enemy& guard = enemies[slot];
        guard.leader = i == 0 ? bossSlot : slot - 1;
        // About the screen centre wherever the boss stands, guard 0 at (540, 240)
        // and the next ones towards plus y.
        const float theta = static_cast<float>(i * 6.28) / 50.0f;
        guard.x = guard.targetX = cosf(theta) * 220.0f + 320.0f;
        guard.y = guard.targetY = sinf(theta) * 220.0f + 240.0f;
    }
}

void UpdateCircleBoss(int slot)
{
    Enemy& e = enemies[slot];
    const BodySegment& head = playerBody[0];
    e.heading = atan2f(head.y - e.y, head.x - e.x);

    // One draw every frame; a pulse can come only in the last 249 frames of
    // every 400 of age.
    const int r = GameRand();
    if (r % 50 == 0 && e.age % 400 > 150) {
        e.pulse = 1;
        PlayEffect(sndPyoro36);
    } else {
        e.pulse = 0;
    }

    // Strictly below half: at exactly half no spread.
    if (e.hp < e.maxHp * 0.5f && e.age % 400 == 75) {
        for (int j = -1; j <= 1; ++j) {
            FireShot(ShotKind::Drag, e.x, e.y, e.heading + 0.5f * static_cast<float>(j), 4.0f);
        }
    }

    // The same pull at any distance: the boss swings about the centre.
    const float a = atan2f(240.0f - e.y, 320.0f - e.x);
    e.vx += cosf(a) / 10.0f;
    e.vy += sinf(a) / 10.0f;
}

void UpdateCircleGuard(int slot)
{
    Enemy& e = enemies[slot];
    e.vx = PullTowards(e.x, e.targetX, e.vx);
    e.vy = PullTowards(e.y, e.targetY, e.vy);
}
