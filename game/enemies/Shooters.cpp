// The shooters' hold and volleys. The push is the same at any distance, so a
// shooter swings about its spawn point, damped only by drag and the mesh.
#include "game/enemies/Shooters.h"

#include <cmath>
#include <initializer_list>

#include "game/shots/EnemyShots.h"
#include "game/state/GameState.h"

namespace {

void HoldPost(Enemy& e)
{
    if (e.x > e.targetX) e.vx = static_cast<float>(static_cast<double>(e.vx) - 0.2);
    if (e.targetX > e.x) e.vx = static_cast<float>(static_cast<double>(e.vx) + 0.2);
    if (e.y > e.targetY) e.vy = static_cast<float>(static_cast<double>(e.vy) - 0.2);
    if (e.targetY > e.y) e.vy = static_cast<float>(static_cast<double>(e.vy) + 0.2);
}

float AimAtHead(const Enemy& e)
{
    return atan2f(playerBody[0].y - e.y, playerBody[0].x - e.x);
}

}  // namespace

void UpdateSniper(int slot)
{
    Enemy& e = enemies[slot];
    HoldPost(e);
    // Three shots 6 frames apart in the last 19 frames of every 200, sweeping.
    const int32_t phase = e.age % 200;
    if (phase > 180 && e.age % 6 == 0) {
        const float sweep = AimAtHead(e) + static_cast<float>(phase - 180) / 50.0f;
        FireShot(ShotKind::Plain, e.x, e.y, static_cast<float>(static_cast<double>(sweep) - 0.1), 3.0f);
    }
}

void UpdateCrossShooter(int slot)
{
    Enemy& e = enemies[slot];
    HoldPost(e);
    if (e.age % 255 == 0) {
        // Right, down, left and up on the screen, whatever the player does.
        for (float heading : {0.0f, 1.57f, 3.14f, 4.71f}) FireShot(ShotKind::Plain, e.x, e.y, heading, 3.0f);
    }
}

void UpdateFanShooter(int slot)
{
    Enemy& e = enemies[slot];
    HoldPost(e);
    if (e.age % 333 == 0) {
        // From 0.9 before the aim to 0.6 past it: the fan leans to one side.
        const float aim = AimAtHead(e);
        for (int k = 0; k < 6; ++k) {
            const float heading = static_cast<float>((static_cast<double>(aim) - 0.9) + 0.3 * k);
            FireShot(ShotKind::Drag, e.x, e.y, heading, 3.0f);
        }
    }
}
