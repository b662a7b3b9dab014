// The orb table's frame and drawing. An orb's value counts the drops merged into
// it; its size grows so that its picture's area is the sum of the merged ones.
#include "game/effects/LifeOrbs.h"

#include <cmath>

#include "game/audio/Audio.h"
#include "game/draw/Draw.h"
#include "game/effects/Particles.h"
#include "game/state/GameState.h"

namespace {

// The gauge's multiplier by value class.
int32_t ValueMultiplier(int32_t value)
{
    if (value < 10) return 1;
    if (value < 20) return 2;
    if (value < 30) return 3;
    return 5;
}

// One step of 0.3 towards a coordinate; equal coordinates leave the speed alone.
float StepTowards(float speed, float from, float to)
{
    if (to > from) return static_cast<float>(static_cast<double>(speed) + 0.3);
    if (from > to) return static_cast<float>(static_cast<double>(speed) - 0.3);
    return speed;
}

void KeepOnScreen(LifeOrb& orb)
{
    const float half = orb.size * 0.5f;
    if (orb.x < half) {
        orb.x = half;
        orb.vx = 0.0f;
    } else if (orb.x > 640.0f - half) {
        orb.x = 640.0f - half;
        orb.vx = 0.0f;
    }
    if (orb.y < half) {
        orb.y = half;
        orb.vy = 0.0f;
    } else if (orb.y > 480.0f - half) {
        orb.y = 480.0f - half;
        orb.vy = 0.0f;
    }
}

void Collect(LifeOrb& orb)
{
    orb.active = 0;
    // In 64 bits: a merged orb's value has no bound of its own.
    int64_t gauge = static_cast<int64_t>(lifeGauge) + static_cast<int64_t>(orb.value) * ValueMultiplier(orb.value);
    if (gauge > 100) {
        const int64_t more = static_cast<int64_t>(lives) + gauge / 100;
        lives = more > INT32_MAX ? INT32_MAX : static_cast<int32_t>(more);
        gauge %= 100;
        PlayEffect(sndPower23);
    }
    lifeGauge = gauge > INT32_MAX ? INT32_MAX : static_cast<int32_t>(gauge);
    PlayEffect(sndPower39);

    const int slot = TakeParticleSlot();
    if (slot < 0) return;
    Particle& p = particles[slot];
    p.kind = ParticleKind::OrbPickup;
    p.age = 0;
    p.alpha = 255.0f;
    p.x = orb.x;
    p.y = orb.y;
    p.size = orb.size;
    p.vx = 0.0f;
    p.vy = 0.0f;
}

// Approach and pickup by the head; true when the orb was collected.
bool MeetHead(LifeOrb& orb)
{
    const BodySegment& head = playerBody[0];
    const float dx = orb.x - head.x;
    const float dy = orb.y - head.y;
    const double d2 = static_cast<double>(dx * dx + dy * dy);
    const double reach = static_cast<double>(orb.size) * 0.25 + 60.0;
    if (d2 < reach * reach) {
        orb.vx = StepTowards(orb.vx, orb.x, head.x);
        orb.vy = StepTowards(orb.vy, orb.y, head.y);
    }
    // The head's centre closer than half the size.
    if (d2 < static_cast<double>(orb.size) * (static_cast<double>(orb.size) * 0.25)) {
        Collect(orb);
        return true;
    }
    return false;
}

void MergeWithOthers(int i)
{
    LifeOrb& o = lifeOrbs[i];
    for (int j = 0; j < kLifeOrbSlots; ++j) {
        if (j == i || lifeOrbs[j].active != 1) continue;
        LifeOrb& q = lifeOrbs[j];
        const float dx = o.x - q.x;
        const float dy = o.y - q.y;
        const float d2 = dx * dx + dy * dy;
        const double reach = static_cast<double>(o.size + q.size) * 0.25 + 60.0;
        // Only this orb moves here; the other is drawn towards it in its own turn.
        if (static_cast<double>(d2) < reach * reach) {
            o.vx = StepTowards(o.vx, o.x, q.x);
            o.vy = StepTowards(o.vy, o.y, q.y);
        }
        if (d2 < 256.0f) {
            q.active = 0;
            const int64_t value = static_cast<int64_t>(o.value) + q.value;
            o.value = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
            o.size = sqrtf(o.size * o.size + q.size * q.size);
        }
    }
}

}  // namespace

void UpdateLifeOrbs()
{
    for (int i = 0; i < kLifeOrbSlots; ++i) {
        LifeOrb& orb = lifeOrbs[i];
        if (orb.active != 1) continue;
        orb.vx = static_cast<float>(static_cast<double>(orb.vx) * 0.98);
        orb.vy = static_cast<float>(static_cast<double>(orb.vy) * 0.98);
        orb.x += orb.vx;
        orb.y += orb.vy;
        KeepOnScreen(orb);
        if (playerDead == 0 && MeetHead(orb)) continue;
        MergeWithOthers(i);
    }
}

void DrawLifeOrbs()
{
    for (const LifeOrb& orb : lifeOrbs) {
        if (orb.active != 1) continue;
        const int cls = orb.value < 10 ? 0 : orb.value < 20 ? 1 : orb.value < 30 ? 2 : 3;
        const LunaRect cell{32 * cls, 64, 32 * cls + 32, 96};
        const LunaRect dst{TruncateSide(orb.x - orb.size - cameraX), TruncateSide(orb.y - orb.size - cameraY),
                           TruncateSide(orb.x + orb.size - cameraX), TruncateSide(orb.y + orb.size - cameraY)};
        LunaTexture::DrawRotate(imgNuvelta, &dst, 0.0f, &cell, LunaMath::DegToAngle(0), 0xFFFFFFFFu, BlendType::Add);
    }
}
