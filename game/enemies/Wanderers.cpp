// Wanderer, Spinner and Hopper: each step changes only the enemy's velocity,
// heading, turn direction or target; the enemy frame then moves it.
#include "game/enemies/Wanderers.h"

#include <cmath>

#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

void UpdateWanderer(int slot)
{
    Enemy& e = enemies[slot];
    // One draw a step. turnDir is not set at load, so a new Wanderer turns as its
    // slot's last enemy left it; any value but 0 turns like 1.
    const int r = GameRand();
    if (r % 50 == 0) e.turnDir = e.turnDir == 1 ? 0 : 1;
    if (e.turnDir == 0) {
        e.heading = static_cast<float>(static_cast<double>(e.heading) - 0.19625);
    } else {
        e.heading = static_cast<float>(static_cast<double>(e.heading) + 0.19625);
    }
    e.vx = e.vx + cosf(e.heading) / 6.0f;
    e.vy = e.vy + sinf(e.heading) / 6.0f;
    // The next turn starts from the direction of travel, not the turned heading.
    e.heading = atan2f(e.vy, e.vx);
}

void UpdateSpinner(int slot)
{
    Enemy& e = enemies[slot];
    // The turn is 3.14 / (400 sin(age / 1000)) a frame: gentle for most of the
    // cycle, violent where the sine crosses zero (ages 3141 and 3142), where the
    // spin reverses. The enemy frame runs this only from age 101, where the sine
    // is far from 0.
    const float s = sinf(static_cast<float>(e.age) / 1000.0f);
    const float scale = s * 400.0f;
    if (scale == 0.0f) return;  // age 0 only: no turn is defined there
    e.heading = static_cast<float>(static_cast<double>(e.heading) + 3.14 / static_cast<double>(scale));
    e.vx = e.vx + cosf(e.heading) * 0.5f;
    e.vy = e.vy + sinf(e.heading) * 0.5f;
}

void UpdateHopper(int slot)
{
    Enemy& e = enemies[slot];
    // The same pull at any distance: the Hopper overshoots and swings about its
    // target (atan2f of two zeros is 0, so one standing on it pulls along +x).
    const float a = atan2f(e.targetY - e.y, e.targetX - e.x);
    e.vx = e.vx + cosf(a) / 3.0f;
    e.vy = e.vy + sinf(a) / 3.0f;
    if (e.age % 250 == 0) {
        e.targetX = (e.x - 150.0f) + static_cast<float>(GameRand() % 300);
        e.targetY = (e.y - 150.0f) + static_cast<float>(GameRand() % 300);
        if (e.targetX < 16.0f) e.targetX = 16.0f;
        if (e.targetX > 624.0f) e.targetX = 624.0f;
        if (e.targetY < 16.0f) e.targetY = 16.0f;
        if (e.targetY > 464.0f) e.targetY = 464.0f;
    }
}
