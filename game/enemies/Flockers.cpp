// The one flock step of the three kinds. Members are read from the table as it
// stands in the enemy pass: lower slots have already moved this frame.
#include "game/enemies/Flockers.h"

#include <cmath>

#include "game/state/GameState.h"

namespace {

// Squared distances from this far on never make a nearest member or bomb.
constexpr float kFarAway = 100000.0f;

void SteerTowards(Enemy& e, float x, float y, float gain)
{
    const float a = atan2f(y - e.y, x - e.x);
    e.vx += cosf(a) * gain;
    e.vy += sinf(a) * gain;
}

void SteerAway(Enemy& e, float x, float y, float gain)
{
    const float a = atan2f(y - e.y, x - e.x);
    e.vx -= cosf(a) * gain;
    e.vy -= sinf(a) * gain;
}

// The mean and the nearest of a set of points, by squared distance from e.
struct Scan {
    int count = 0;
    float sumX = 0.0f, sumY = 0.0f;
    float best = kFarAway;
    int nearest = -1;

    void Add(const Enemy& e, int index, float x, float y)
    {
        const float dy = e.y - y;
        const float dx = e.x - x;
        const float d2 = dy * dy + dx * dx;
        count += 1;
        sumX += x;
        sumY += y;
        if (d2 < best) {
            best = d2;
            nearest = index;
        }
    }
};

void Flock(int slot, bool wobble, bool shy)
{
    Enemy& e = enemies[slot];
    SteerTowards(e, playerBody[0].x, playerBody[0].y, 0.25f);
    if (wobble) {
        // Neighbouring slots wobble a tenth of a radian apart.
        const float w = static_cast<float>(slot + e.age) / 10.0f;
        e.vx += cosf(w) * 0.5f;
        e.vy += sinf(w) * 0.5f;
    }
    e.heading = 1.57f;

    Scan members;
    for (int m = 0; m < kEnemySlots; ++m) {
        if (m == slot || enemies[m].active != 1 || enemies[m].kind != e.kind) continue;
        members.Add(e, m, enemies[m].x, enemies[m].y);
    }
    if (members.count > 0) {
        SteerTowards(e, members.sumX / static_cast<float>(members.count),
                     members.sumY / static_cast<float>(members.count), 0.125f);
        // A flock whose members are all far away has no nearest one: cohesion only.
        if (members.nearest >= 0) {
            const Enemy& near = enemies[members.nearest];
            if (members.best < 576.0f) SteerAway(e, near.x, near.y, 0.5f);
            else SteerTowards(e, near.x, near.y, 0.125f);
        }
    }
    if (!shy) return;

    Scan threats;
    for (int b = 0; b < kBombSlots; ++b) {
        if (bombs[b].active == 1) threats.Add(e, b, bombs[b].x, bombs[b].y);
    }
    if (threats.count == 0) return;
    // Their mean is fled once the nearest lies within 32 pixels a bomb, or when
    // all ten are out.
    if (static_cast<float>(threats.count * threats.count * 1024) > threats.best) {
        SteerAway(e, threats.sumX / static_cast<float>(threats.count), threats.sumY / static_cast<float>(threats.count),
                  0.25f);
    }
    if (threats.best < 4096.0f && threats.nearest >= 0) {
        SteerAway(e, bombs[threats.nearest].x, bombs[threats.nearest].y, 0.25f);
    }
}

}  // namespace

void UpdateFlocker(int slot)
{
    Flock(slot, false, false);
}

void UpdateShyFlocker(int slot)
{
    Flock(slot, false, true);
}

void UpdateWobbleFlocker(int slot)
{
    Flock(slot, true, false);
}
