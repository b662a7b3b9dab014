// The shot table's frame and drawing. Start sounds play in a shot's first
// update, so a shot fired and gone in one frame is still heard twice.
#include "game/shots/EnemyShots.h"

#include <cmath>

#include "game/audio/Audio.h"
#include "game/draw/Draw.h"
#include "game/effects/Particles.h"
#include "game/state/GameState.h"

namespace {

// The kind's step before the move.
void Steer(int slot, EnemyShot& shot)
{
    switch (shot.kind) {
    case ShotKind::Plain:
        if (shot.age == 0) PlayEffect(sndShoot05);
        break;
    case ShotKind::Drag:
        // Damping comes before the move, so a shot covers less than 49 times its firing speed in
        // total (0.98 / 0.02).
        shot.vx = static_cast<float>(static_cast<double>(shot.vx) * 0.98);
        shot.vy = static_cast<float>(static_cast<double>(shot.vy) * 0.98);
        // Ages 237 to 300 give 64 steps of 4: alpha is down to 3 after the update at age 299, and
        // the next step takes it to -1 in the same update that frees the slot.
        if (shot.age > 236) shot.alpha -= 4;
        if (shot.age == 0) PlayEffect(sndPuu71b);
        break;
    case ShotKind::Spiral:
        // A ring of spiral shots would be a wall of noise: one slot in four speaks.
        if (shot.age == 0 && slot % 4 == 0) PlayEffect(sndDon20);
        break;
    case ShotKind::Missile:
        // Until this update the missile keeps its firing velocity. It aims once, at where the head
        // is now, and the new velocity replaces the old one; later updates don't correct the
        // course.
        if (shot.age == 60) {
            const BodySegment& head = playerBody[0];
            shot.heading = atan2f(head.y - shot.y, head.x - shot.x);
            shot.vx = cosf(shot.heading) * 14.0f;
            shot.vy = sinf(shot.heading) * 14.0f;
            PlayEffect(sndDon19);
        }
        break;
    default:
        break;
    }
}

// Only the slot's active flag is cleared, so kind and position are still there to pick the sound
// and place the burst.
void Leave(EnemyShot& shot)
{
    shot.active = 0;
    switch (shot.kind) {
    case ShotKind::Plain: PlayEffect(sndPyoro21); break;
    case ShotKind::Drag: PlayEffect(sndPyoro67); break;
    case ShotKind::Spiral: PlayEffect(sndPyoro29); break;
    case ShotKind::Missile: PlayEffect(sndPuu05); break;
    default: break;
    }
    SpawnBurst(shot.kind == ShotKind::Missile ? 500 : 30, ParticleKind::Spark, shot.x, shot.y, 100, 0.0f, 0.0f);
}

}  // namespace

// Takes the first free slot; with the table full, the shot is dropped without a sign to the
// caller. Alpha is set again because a faded shot leaves its low value in the slot.
void FireShot(int kind, float x, float y, float heading, float speed)
{
    for (EnemyShot& shot : enemyShots) {
        if (shot.active != 0) continue;
        shot.active = 1;
        shot.kind = kind;
        shot.age = 0;
        shot.x = x;
        shot.y = y;
        shot.heading = heading;
        shot.vx = cosf(heading) * speed;
        shot.vy = sinf(heading) * speed;
        shot.alpha = 255;
        return;
    }
}

void UpdateEnemyShots()
{
    for (int slot = 0; slot < kEnemyShotSlots; ++slot) {
        EnemyShot& shot = enemyShots[slot];
        if (shot.active != 1) continue;
        Steer(slot, shot);
        shot.x += shot.vx;
        shot.y += shot.vy;
        if (shot.x < 8.0f || shot.x > 632.0f || shot.y < 8.0f || shot.y > 472.0f) {
            Leave(shot);
            continue;
        }
        shot.age += 1;
        // A shot that outlives its 301st update goes silently, without the sound and burst of one
        // that crosses the border.
        if (shot.age > 300) shot.active = 0;
    }
}

void DrawEnemyShots()
{
    for (const EnemyShot& shot : enemyShots) {
        if (shot.active != 1) continue;
        LunaRect cell{128, 192, 160, 224};
        float h = 20.0f;
        switch (shot.kind) {
        case ShotKind::Drag: cell = {160, 192, 192, 224}; break;
        case ShotKind::Spiral: cell = {224, 224, 256, 256}; break;
        case ShotKind::Missile:
            // A waiting missile grows from nothing to its full size in 60 frames.
            cell = {224, 224, 256, 256};
            // h is half the side: at age 30 the picture is 60 pixels wide, from age 60 on it is
            // 120.
            h = static_cast<float>(shot.age < 60 ? shot.age : 60);
            break;
        default: break;
        }
        const LunaRect dst{TruncateSide(shot.x - h - cameraX), TruncateSide(shot.y - h - cameraY),
                           TruncateSide(shot.x + h - cameraX), TruncateSide(shot.y + h - cameraY)};
        const int alpha = shot.alpha < 0 ? 0 : shot.alpha > 255 ? 255 : shot.alpha;
        LunaTexture::DrawRotate(imgEnemy, &dst, 0.0f, &cell, AngleOf(shot.heading), AlphaColour(alpha), BlendType::Add);
    }
}
