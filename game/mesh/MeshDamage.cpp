// Turning mesh pressure into damage, the GiantBoss's own rule, the death of
// orphaned boss children, and the life orb each death drops.
#include "game/mesh/MeshDamage.h"

#include "game/audio/Audio.h"
#include "game/effects/Particles.h"
#include "game/state/GameState.h"

namespace {

// A slot index read from a record (a leader or parent) names an enemy only
// inside the table; any other value counts as an enemy that is gone.
bool SlotFreed(int32_t slot)
{
    return slot < 0 || slot >= kEnemySlots || enemies[slot].active == 0;
}

// A blob made of all four MergeBlobs closer than 92 pixels to the boss.
bool MergedBlobNear(const Enemy& boss)
{
    for (const Enemy& blob : enemies) {
        if (blob.active != 1 || blob.kind != EnemyKind::MergeBlob || blob.mass != 4) continue;
        const float dx = blob.x - boss.x;
        const float dy = blob.y - boss.y;
        if (dx * dx + dy * dy < 8464.0f) return true;
    }
    return false;
}

// One Debris particle per whole 30 of pressure. More than the table holds could
// never be placed, and a dropped particle draws nothing, so the count stops there.
int DebrisCount(float pressure)
{
    const float n = pressure / 30.0f;
    if (!(n > 0.0f)) return 0;
    if (n >= static_cast<float>(kParticleSlots)) return kParticleSlots;
    return static_cast<int>(n);
}

// An orb of value 1 where the enemy died, moving as it moved; none when all 100
// orb slots are busy.
void DropLifeOrb(const Enemy& e)
{
    for (LifeOrb& orb : lifeOrbs) {
        if (orb.active != 0) continue;
        orb.active = 1;
        orb.value = 1;
        orb.size = 16.0f;
        orb.x = e.x;
        orb.y = e.y;
        orb.vx = e.vx;
        orb.vy = e.vy;
        return;
    }
}

}  // namespace

void ApplyMeshDamage()
{
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        Enemy& e = enemies[slot];
        if (e.active != 1) continue;

        bool damaged = false;
        if (e.isChild == 0) {
            if (e.kind == EnemyKind::GiantBoss) {
                // The mesh cannot hurt it: only its own blobs, brought together.
                if (MergedBlobNear(e)) {
                    e.hp -= 100.0f;
                    damaged = true;
                }
            } else if (e.meshPressure > 100.0f) {
                // The whole pressure counts, not only the part above 100.
                e.hp -= e.meshPressure;
                damaged = true;
            }
        }
        if (damaged) {
            PlayEffect(sndPi29);
            SpawnBurst(DebrisCount(e.meshPressure), ParticleKind::Debris, e.x, e.y, 50, e.meshImpulseX,
                       e.meshImpulseY);
        }

        bool dies = e.hp < 0.0f;
        if (!dies && e.isChild == 1 && gameFrames % 5 == 0) {
            // Chains die link by link, a link every fifth frame, once the one ahead is gone.
            dies = SlotFreed(e.leader) || (e.isRingHead == 1 && SlotFreed(e.parent));
        }
        if (dies) {
            e.dying = 1;
            DropLifeOrb(e);
        }
    }
}
