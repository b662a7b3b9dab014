// Worm roles are decided afresh every step from the slot before: killing a member
// splits the worm, and the one behind the gap leads from then on. The member
// before has already taken its whole frame in this enemy pass.
#include "game/enemies/Worms.h"

#include <cmath>

#include "game/shots/EnemyShots.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

bool IsSegment(int slot)
{
    return slot > 0 && enemies[slot - 1].active == 1 && enemies[slot - 1].kind == enemies[slot].kind;
}

// A segment turns towards the member before it and is put 24 pixels behind it.
void Follow(int slot)
{
    Enemy& e = enemies[slot];
    const Enemy& p = enemies[slot - 1];
    const float dx = p.x - e.x;
    const float dy = p.y - e.y;
    const float d = sqrtf(dx * dx + dy * dy);
    const float a = atan2f(dy, dx);
    e.heading = a;
    const float b = a + a - p.heading;
    e.vx = (e.vx - p.vx / 100.0f) + cosf(b) / 3.0f;
    e.vy = (e.vy - p.vy / 100.0f) + sinf(b) / 3.0f;
    e.x += cosf(a) * (d - 24.0f);
    e.y += sinf(a) * (d - 24.0f);
}

// After its steering a head faces its velocity; a firing head shoots along it.
void FaceVelocity(Enemy& e)
{
    e.heading = atan2f(e.vy, e.vx);
}

}  // namespace

void UpdateShootingWorm(int slot)
{
    if (IsSegment(slot)) {
        Follow(slot);
        return;
    }
    Enemy& e = enemies[slot];
    // A Wanderer that changes its mind half as often.
    if (GameRand() % 100 == 0) e.turnDir = e.turnDir == 1 ? 0 : 1;
    e.heading = static_cast<float>(static_cast<double>(e.heading) + (e.turnDir == 0 ? -0.19625 : 0.19625));
    e.vx += cosf(e.heading) / 6.0f;
    e.vy += sinf(e.heading) / 6.0f;
    FaceVelocity(e);
    if (e.age % 300 == 150) FireShot(ShotKind::Plain, e.x, e.y, e.heading, 3.0f);
}

void UpdateChasingWorm(int slot)
{
    if (IsSegment(slot)) {
        Follow(slot);
        return;
    }
    Enemy& e = enemies[slot];
    const float a = atan2f(playerBody[0].y - e.y, playerBody[0].x - e.x);
    e.vx += cosf(a) * 0.25f;
    e.vy += sinf(a) * 0.25f;
    FaceVelocity(e);
}

void UpdateCirclingWorm(int slot)
{
    if (IsSegment(slot)) {
        Follow(slot);
        return;
    }
    Enemy& e = enemies[slot];
    // Always the same way, by a turn drawn anew every frame.
    const int divisor = GameRand() % 200 + 200;
    e.heading = static_cast<float>(static_cast<double>(e.heading) + 3.14 / static_cast<double>(divisor));
    e.vx += cosf(e.heading) * 0.5f;
    e.vy += sinf(e.heading) * 0.5f;
    FaceVelocity(e);
    if (e.age % 300 == 150) FireShot(ShotKind::Drag, e.x, e.y, e.heading, 3.0f);
}
