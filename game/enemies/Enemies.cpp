// The enemy frame and the enemy drawing. Each kind's step and picture come from
// its row of the kind table; a kind without a step only drifts, fades in and can
// be crushed.
#include "game/enemies/Enemies.h"

#include <cmath>
#include <cstdint>

#include "game/audio/Audio.h"
#include "game/draw/Draw.h"
#include "game/effects/Particles.h"
#include "game/enemies/EnemyKinds.h"
#include "game/state/GameState.h"

namespace {

// Drag, motion, the walls, death and age: the part every enemy in play shares.
void RunCommonTail(Enemy& e)
{
    e.vx = static_cast<float>(static_cast<double>(e.vx) * 0.98);
    e.vy = static_cast<float>(static_cast<double>(e.vy) * 0.98);
    e.x = e.x + e.vx;
    e.y = e.y + e.vy;
    if (e.x < 16.0f) {
        e.x = 16.0f;
        e.vx = 0.0f;
    } else if (e.x > 624.0f) {
        e.x = 624.0f;
        e.vx = 0.0f;
    }
    if (e.y < 16.0f) {
        e.y = 16.0f;
        e.vy = 0.0f;
    } else if (e.y > 464.0f) {
        e.y = 464.0f;
        e.vy = 0.0f;
    }
    if (e.dying == 1) {
        PlayEffect(sndPower36);
        e.active = 0;
        e.dying = 0;
        // The impulse is the one the mesh gathered in the frame before.
        SpawnBurst(100, ParticleKind::Spark, e.x, e.y, 100, e.meshImpulseX, e.meshImpulseY);
    }
    // Also for the enemy just destroyed. Held at the top so a slot left in play
    // for ever never wraps round to a young age.
    if (e.age < INT32_MAX) e.age += 1;
}

// A rectangle of half-extent h about (x, y), at the camera's offset.
LunaRect AroundAt(float x, float y, float h)
{
    return LunaRect{TruncateSide(x - h - cameraX), TruncateSide(y - h - cameraY), TruncateSide(x + h - cameraX),
                    TruncateSide(y + h - cameraY)};
}

// The heading in whole degrees turned half round (the SprayLink tail), in the
// game library's steps.
int ReversedAngleOf(float radians)
{
    const double degrees = static_cast<double>(radians * 180.0f) / 3.14 + 180.0;
    if (!(degrees > -2147483647.0 && degrees < 2147483647.0)) return 0;
    return LunaMath::DegToAngle(static_cast<int>(degrees));
}

void Draw(const LunaRect& cell, const LunaRect& dst, int angle, uint32_t argb)
{
    LunaTexture::DrawRotate(imgEnemy, &dst, 0.0f, &cell, angle, argb, BlendType::Add);
}

void DrawPictureOf(const Enemy& e, const EnemyKindInfo& info)
{
    const uint32_t argb = AlphaColour(e.alpha);
    switch (info.picture) {
    case KindPicture::Spun:
        // Spun by its age, 20 degrees a frame: one turn in 18 frames, so the
        // age is taken a turn at a time (the same angle, and no overflow).
        Draw(info.cell, AroundAt(e.x, e.y, e.size), LunaMath::DegToAngle((e.age % 18) * 20), argb);
        break;
    case KindPicture::Squashed: {
        // Squashed wide and flat, then narrow and tall, about once in 40 frames.
        const int k = static_cast<int>(std::sin(static_cast<double>(e.age) * 3.14 / 20.0) * 5.0);
        const float kf = static_cast<float>(k);
        const LunaRect dst{TruncateSide(e.x - e.size - kf - cameraX), TruncateSide(e.y - e.size + kf - cameraY),
                           TruncateSide(e.x + e.size + kf - cameraX), TruncateSide(e.y + e.size - kf - cameraY)};
        Draw(info.cell, dst, AngleOf(e.heading), argb);
        break;
    }
    case KindPicture::SprayTail:
        if (e.mode == 2) {
            const LunaRect tail{160, 160, 192, 192};
            const float h = static_cast<float>(1.5 * static_cast<double>(e.size));
            Draw(tail, AroundAt(e.x, e.y, h), ReversedAngleOf(e.heading), argb);
        } else {
            Draw(info.cell, AroundAt(e.x, e.y, e.size), AngleOf(e.heading), argb);
        }
        break;
    default:
        Draw(info.cell, AroundAt(e.x, e.y, e.size), AngleOf(e.heading), argb);
        break;
    }
}

// A 256-pixel glow about the GiantBoss that swells and fades with its age, never
// brighter than the boss itself.
void DrawGlow(const Enemy& e)
{
    const LunaRect cell{320, 0, 384, 64};
    const float level = sinf(static_cast<float>(static_cast<double>(e.age) / 20.0)) * 128.0f + 128.0f;
    const int glow = TruncateSide(level);
    const int alpha = e.alpha < glow ? e.alpha : glow;
    Draw(cell, AroundAt(e.x, e.y, 128.0f), AngleOf(e.heading), AlphaColour(alpha));
}

// A square twice the enemy's extent that shrinks in eight steps and starts again,
// fading out as the enemy fades in.
void DrawSpawnFlash(const Enemy& e)
{
    const LunaRect cell{256, 0, 320, 64};
    const float h = 2.0f * e.size;
    const float q = static_cast<float>((e.age % 8) * 3) * (e.size * 0.0625f);
    const LunaRect dst{TruncateSide(e.x - h + q - cameraX), TruncateSide(e.y - h + q - cameraY),
                       TruncateSide(e.x + h - q - cameraX), TruncateSide(e.y + h - q - cameraY)};
    Draw(cell, dst, AngleOf(e.heading), AlphaColour(255 - e.alpha));
}

}  // namespace

void UpdateEnemies()
{
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        Enemy& e = enemies[slot];
        if (e.active == 0 && e.pending == 1) {
            // Delays 0 and 1 both appear in the first update after the load.
            e.appearTimer += 1;
            if (e.appearTimer < e.appearDelay) continue;
            PlayEffect(sndPuu21);
            e.pending = 0;
            e.active = 1;
        } else if (e.active != 1) {
            continue;
        }

        if (e.age < 128) e.alpha = e.alpha + 2 > 255 ? 255 : e.alpha + 2;

        // Steps see the age before this frame's count: a wave kind or a boss
        // first acts in its 102nd frame, a child from its first.
        // A value that is no kind, or a kind without a step, only drifts.
        const EnemyKindInfo* info = FindEnemyKind(e.kind);
        if (info != nullptr && info->step != nullptr) {
            if (info->kindClass == KindClass::Child || e.age > 100) info->step(slot);
        }
        RunCommonTail(e);
    }
}

void DrawEnemies()
{
    for (const Enemy& e : enemies) {
        if (e.active != 1) continue;
        // A value that is no kind has no picture (a wave file cannot put one in play).
        const EnemyKindInfo* info = FindEnemyKind(e.kind);
        if (info == nullptr) continue;
        DrawPictureOf(e, *info);
        if (info->picture == KindPicture::Glowing) DrawGlow(e);
        if (e.age < 128) DrawSpawnFlash(e);
    }
}
