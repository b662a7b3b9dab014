// Contacts, death and game over. Only the head is tested; an enemy counts once it
// is fully in (age above 128), a shot at once, with limits by the shot's kind.
#include "game/player/Contacts.h"

#include <cmath>

#include "game/audio/Audio.h"
#include "game/effects/Particles.h"
#include "game/run/Run.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// 10 shards for each drop merged into the orb, flying off from its place.
void BurstOrb(const LifeOrb& orb)
{
    const int64_t count = static_cast<int64_t>(orb.value) * 10;
    for (int64_t i = 0; i < count; ++i) {
        const int slot = TakeParticleSlot();
        if (slot < 0) continue;
        Particle& p = particles[slot];
        p.kind = ParticleKind::OrbShard;
        p.age = 0;
        p.alpha = 128.0f;
        p.size = 8.0f;
        p.x = orb.x;
        p.y = orb.y;
        // The direction's draw comes before the speed's.
        const float direction =
            static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.141 / 180.0);
        const float speed = static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 20)) * 0.25 + 2.0);
        p.vx = cosf(direction) * speed;
        p.vy = speed * sinf(direction);
    }
}

void Hit()
{
    playerDead = 1;
    deathTimer = 0;
    PlayEffect(sndPuu54);
    SpawnBurst(300, ParticleKind::Flake, playerBody[0].x, playerBody[0].y, 100, 0.0f, 0.0f);
    for (LifeOrb& orb : lifeOrbs) {
        if (orb.active != 1) continue;
        orb.active = 0;
        BurstOrb(orb);
    }
}

float SquaredDistanceToHead(float x, float y)
{
    const float dx = x - playerBody[0].x;
    const float dy = y - playerBody[0].y;
    return dx * dx + dy * dy;
}

}  // namespace

void CheckPlayerHits()
{
    if (!(spawnFrames > 160)) return;
    // Neither loop stops at a hit: every contact of this frame repeats it.
    for (const Enemy& enemy : enemies) {
        if (enemy.active != 1 || !(enemy.age > 128)) continue;
        const float d2 = SquaredDistanceToHead(enemy.x, enemy.y);
        const double size = enemy.size;
        if (static_cast<double>(d2) < (12.25 * size) * (size * 0.0625) + 49.0) Hit();
    }
    for (const EnemyShot& shot : enemyShots) {
        if (shot.active != 1) continue;
        float d2 = SquaredDistanceToHead(shot.x, shot.y);
        switch (shot.kind) {
        case ShotKind::Plain: d2 = 2.0f * d2; break;
        case ShotKind::Missile: d2 = d2 / 5.0f; break;
        case ShotKind::Drag:
            if (shot.age > 250) d2 = 441.0f;  // spent: it passes through harmlessly
            break;
        default: break;
        }
        if (d2 < 400.0f) Hit();
    }
}

void UpdatePlayerDeath()
{
    if (playerDead == 1 && gameOver == 0) {
        deathTimer += 1;
        if (deathTimer > 100) {
            if (lives >= 1) {
                // The creature comes back where it died, protected again.
                lives -= 1;
                deathTimer = 0;
                playerDead = 0;
                spawnFrames = 0;
            } else {
                gameOver = 1;
                gameOverTimer = 0;
            }
        }
    }
    if (gameOver == 1) {
        gameOverTimer += 1;
        if (gameOverTimer > 600) {
            // playerDead and gameOver stay 1 until the next game clears them; the
            // rest of this play frame still runs.
            ReturnToTitle();
        }
    }
}
