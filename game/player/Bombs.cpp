// Bombs: the throw from the head, the flight with its bounces, the fuse of the
// Blast and the ticks of the Lure, and the bomb pictures. What a bomb does to the
// mesh nodes it passes, and they to it, belongs to the mesh coupling.
#include "game/player/Bombs.h"

#include <cmath>
#include <cstdint>

#include "game/audio/Audio.h"
#include "game/draw/Draw.h"
#include "game/effects/Particles.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

void Throw(int kind)
{
    int slot = 0;
    while (slot < kBombSlots && bombs[slot].active != 0) ++slot;
    if (slot == kBombSlots) return;  // ten in flight: the press is lost
    PlayEffect(sndPush13);
    const BodySegment& head = playerBody[0];
    Bomb& b = bombs[slot];
    b.active = 1;
    b.kind = kind;
    b.state = 0;
    b.timer = 0;
    b.x = head.x;
    b.y = head.y;
    b.vx = cosf(head.angle) * 30.0f;
    b.vy = sinf(head.angle) * 30.0f;
}

// The explosion's 100 rings, each in the first free particle slot; a ring that
// finds none is dropped. The rest of each slot keeps what it held.
void SpawnRings(float x, float y)
{
    for (int i = 0; i < 100; ++i) {
        const int slot = TakeParticleSlot();
        if (slot < 0) continue;
        Particle& p = particles[slot];
        p.kind = ParticleKind::Ring;
        p.age = 0;
        p.alpha = 128.0f;
        p.ringWidth = 0;
        p.ringHeight = 0;
        p.x = x;
        p.y = y;
    }
}

// A bomb reaching the field's edge is put on the edge line with that velocity
// component reversed.
void Bounce(Bomb& b)
{
    if (b.x < 16.0f) {
        b.x = 16.0f;
        b.vx = 0.0f - b.vx;
    }
    if (b.x > 624.0f) {
        b.x = 624.0f;
        b.vx = 0.0f - b.vx;
    }
    if (b.y < 16.0f) {
        b.y = 16.0f;
        b.vy = 0.0f - b.vy;
    }
    if (b.y > 464.0f) {
        b.y = 464.0f;
        b.vy = 0.0f - b.vy;
    }
}

void UpdateBomb(Bomb& b)
{
    b.vx = static_cast<float>(static_cast<double>(b.vx) * 0.99);
    b.vy = static_cast<float>(static_cast<double>(b.vy) * 0.99);
    b.x = b.x + b.vx;
    b.y = b.y + b.vy;
    Bounce(b);
    if (b.kind == BombKind::Blast) {
        b.timer += 1;
        // A finished Blast has pushed the mesh in exactly one frame, the last.
        if (b.state == 1) {
            b.active = 0;
        } else if (b.state == 0 && b.timer == 200) {
            b.state = 1;
            PlayEffect(sndBosu33);
            SpawnRings(b.x, b.y);
        }
    } else if (b.kind == BombKind::Lure) {
        b.timer += 1;
        // Ticks at 30, 60, ... 180; 200 is no multiple of 30.
        if (b.timer % 30 == 0) PlayEffect(sndPower35);
        if (b.state == 1) {
            b.active = 0;
        } else if (b.state == 0 && b.timer == 200) {
            b.state = 1;
        }
    }
}

}  // namespace

void ThrowBomb()
{
    if (gameFrames < 6) return;  // presses of the game's first 6 frames are lost
    if (Pressed(InputSignal::ActionA)) Throw(BombKind::Blast);
    if (Pressed(InputSignal::ActionB)) Throw(BombKind::Lure);
}

void UpdateBombs()
{
    for (Bomb& b : bombs) {
        if (b.active == 1) UpdateBomb(b);
    }
}

void DrawBombs()
{
    const LunaRect blastCell{0, 192, 32, 224};
    const LunaRect lureCell{32, 192, 64, 224};
    for (const Bomb& b : bombs) {
        if (b.active != 1) continue;
        // Half-size 2 x timer, at most 16 (formed wide: a stale timer cannot overflow).
        const int64_t grown = 2 * static_cast<int64_t>(b.timer);
        const float s = static_cast<float>(grown < 16 ? grown : 16);
        const LunaRect dst{TruncateSide(b.x - s - cameraX), TruncateSide(b.y - s - cameraY),
                           TruncateSide(b.x + s - cameraX), TruncateSide(b.y + s - cameraY)};
        if (b.kind == BombKind::Blast) {
            LunaTexture::DrawRotate(imgSystemGraphic, &dst, 0.0f, &blastCell, LunaMath::DegToAngle(0), 0xFFFFFFFFu,
                                    BlendType::Add);
        } else if (b.kind == BombKind::Lure) {
            LunaTexture::DrawRotate(imgSystemGraphic, &dst, 0.0f, &lureCell, LunaMath::DegToAngle(0), 0xFFFFFFFFu,
                                    BlendType::Add);
        }
    }
}
