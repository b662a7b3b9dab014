// Particles: the burst idiom, the per-kind update and the drawing.
//
// A new particle takes the first free slot. particleCursor keeps that search
// short: every slot below it is busy, so the scan starts there and still takes
// exactly the slot a scan from slot 0 would. Freeing a slot lowers the cursor.
#include "game/effects/Particles.h"

#include <cmath>

#include "game/draw/Draw.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

void FreeParticle(int slot)
{
    particles[slot].active = 0;
    if (slot < particleCursor) particleCursor = slot;
}

// Sparks, flakes, debris, glints and orb shards: move, drag, face the motion,
// fade, bounce off the field's edge, and live 64 updates.
void UpdateBouncing(int slot)
{
    Particle& p = particles[slot];
    p.x = p.x + p.vx;
    p.y = p.y + p.vy;
    p.vx = static_cast<float>(0.98 * static_cast<double>(p.vx));
    p.vy = static_cast<float>(0.98 * static_cast<double>(p.vy));
    p.angle = atan2f(p.vy, p.vx);
    p.alpha = p.alpha - 2.0f < 0.0f ? 0.0f : p.alpha - 2.0f;
    if (p.x < 8.0f) {
        p.x = 8.0f;
        p.vx = 0.0f - p.vx;
    } else if (p.x > 632.0f) {
        p.x = 632.0f;
        p.vx = 0.0f - p.vx;
    }
    if (p.y < 8.0f) {
        p.y = 8.0f;
        p.vy = 0.0f - p.vy;
    } else if (p.y > 472.0f) {
        p.y = 472.0f;
        p.vy = 0.0f - p.vy;
    }
    p.age += 1;
    if (p.age > 64) FreeParticle(slot);
}

// A ring grows 16 pixels a side each frame and fades by 16; it does not move.
void UpdateRing(int slot)
{
    Particle& p = particles[slot];
    p.ringWidth += 16;
    p.ringHeight += 16;
    p.alpha = p.alpha - 16.0f < 0.0f ? 0.0f : p.alpha - 16.0f;
    p.age += 1;
    if (p.age > 16) FreeParticle(slot);
}

// A collected orb's fragment homes on the head and shrinks away.
void UpdateOrbPickup(int slot)
{
    Particle& p = particles[slot];
    const BodySegment& head = playerBody[0];
    p.x = p.x + p.vx;
    p.y = p.y + p.vy;
    if (head.x > p.x) {
        p.vx = static_cast<float>(static_cast<double>(p.vx) + 0.3);
    } else if (p.x > head.x) {
        p.vx = static_cast<float>(static_cast<double>(p.vx) - 0.3);
    }
    if (head.y > p.y) {
        p.vy = static_cast<float>(static_cast<double>(p.vy) + 0.3);
    } else if (p.y > head.y) {
        p.vy = static_cast<float>(static_cast<double>(p.vy) - 0.3);
    }
    p.age += 1;
    p.vx = static_cast<float>(static_cast<double>(p.vx) * 0.98);
    p.vy = static_cast<float>(static_cast<double>(p.vy) * 0.98);
    p.size = p.size - 4.0f;
    if (p.size < 0.0f) FreeParticle(slot);
}

// A 16-by-16 picture about the particle, turned to its angle.
void DrawSmall(LTEXTURE image, const LunaRect& cell, const Particle& p, uint32_t argb)
{
    const LunaRect dst{TruncateSide(p.x - 8.0f - cameraX), TruncateSide(p.y - 8.0f - cameraY),
                       TruncateSide(p.x + 8.0f - cameraX), TruncateSide(p.y + 8.0f - cameraY)};
    LunaTexture::DrawRotate(image, &dst, 0.0f, &cell, AngleOf(p.angle), argb, BlendType::Add);
}

// An orb piece of half-extent size, unturned.
void DrawOrbPiece(const Particle& p, uint32_t argb)
{
    const LunaRect cell{96, 0, 128, 32};
    const LunaRect dst{TruncateSide(p.x - p.size - cameraX), TruncateSide(p.y - p.size - cameraY),
                       TruncateSide(p.x + p.size - cameraX), TruncateSide(p.y + p.size - cameraY)};
    LunaTexture::DrawRotate(imgNuvelta, &dst, 0.0f, &cell, 0, argb, BlendType::Add);
}

// The alpha of a particle as the top byte of white; the alpha stays within 0..255
// (and one that is not a number counts as 0) before it becomes an integer.
uint32_t ParticleColour(const Particle& p)
{
    const float a = !(p.alpha >= 0.0f) ? 0.0f : p.alpha > 255.0f ? 255.0f : p.alpha;
    return AlphaColour(static_cast<int>(a));
}

}  // namespace

int TakeParticleSlot()
{
    for (int slot = particleCursor < 0 ? 0 : particleCursor; slot < kParticleSlots; ++slot) {
        if (particles[slot].active == 0) {
            particles[slot].active = 1;
            particleCursor = slot + 1;
            return slot;
        }
    }
    particleCursor = kParticleSlots;
    return -1;
}

void ClearParticles()
{
    for (Particle& p : particles) p.active = 0;
    particleCursor = 0;
}

void SpawnBurst(int count, int kind, float x, float y, int speedDivisor, float ix, float iy)
{
    for (int i = 0; i < count; ++i) {
        const int slot = TakeParticleSlot();
        if (slot < 0) continue;
        Particle& p = particles[slot];
        p.kind = kind;
        p.age = 0;
        p.alpha = 128.0f;
        p.x = x;
        p.y = y;
        // The speed's draw comes before the direction's.
        const float speed = static_cast<float>(static_cast<float>(GameRand() % speedDivisor) / 10.0 + 3.0);
        const float direction =
            static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.1415 / 180.0);
        p.angle = direction;
        p.vx = static_cast<float>(cosf(direction) * speed - ix / 20.0);
        p.vy = static_cast<float>(sinf(direction) * speed - iy / 20.0);
    }
}

void UpdateParticles()
{
    for (int slot = 0; slot < kParticleSlots; ++slot) {
        if (particles[slot].active != 1) continue;
        switch (particles[slot].kind) {
        case ParticleKind::Spark:
        case ParticleKind::Flake:
        case ParticleKind::Debris:
        case ParticleKind::Glint:
        case ParticleKind::OrbShard:
            UpdateBouncing(slot);
            break;
        case ParticleKind::Ring:
            UpdateRing(slot);
            break;
        case ParticleKind::OrbPickup:
            UpdateOrbPickup(slot);
            break;
        default:
            break;  // an unknown kind stays as it is
        }
    }
}

void DrawParticles()
{
    const LunaRect sparkCell{0, 0, 16, 16};
    const LunaRect ringCell{320, 32, 448, 160};
    const LunaRect flakeCell{96, 32, 128, 64};
    const LunaRect debrisCell{16, 0, 32, 16};
    const LunaRect glintCell{0, 16, 16, 32};
    for (const Particle& p : particles) {
        if (p.active != 1) continue;
        switch (p.kind) {
        case ParticleKind::Spark:
            DrawSmall(imgEffect, sparkCell, p, ParticleColour(p));
            break;
        case ParticleKind::Ring: {
            const LunaRect dst{TruncateSide(p.x - static_cast<float>(p.ringWidth) - cameraX),
                               TruncateSide(p.y - static_cast<float>(p.ringHeight) - cameraY),
                               TruncateSide(p.x + static_cast<float>(p.ringWidth) - cameraX),
                               TruncateSide(p.y + static_cast<float>(p.ringHeight) - cameraY)};
            LunaTexture::DrawRotate(imgSystemGraphic, &dst, 0.0f, &ringCell, 0, ParticleColour(p), BlendType::Add);
            break;
        }
        case ParticleKind::Flake:
            DrawSmall(imgNuvelta, flakeCell, p, ParticleColour(p));
            break;
        case ParticleKind::Debris:
            DrawSmall(imgEffect, debrisCell, p, ParticleColour(p));
            break;
        case ParticleKind::Glint:
            DrawSmall(imgEffect, glintCell, p, ParticleColour(p));
            break;
        case ParticleKind::OrbPickup:
            DrawOrbPiece(p, 0xFFFFFFFFu);
            break;
        case ParticleKind::OrbShard:
            DrawOrbPiece(p, ParticleColour(p));
            break;
        default:
            break;
        }
    }
}
