// The common part of every boss child.
#include "game/bosses/ChildSetUp.h"

#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

bool SetUpChild(int slot, int bossSlot, int32_t kind, bool startAtRest)
{
    // Both slots are tested before either row is touched; on false the layouts skip that child and
    // go on to the next.
    if (slot < 0 || slot >= kEnemySlots || bossSlot < 0 || bossSlot >= kEnemySlots) return false;
    const Enemy& boss = enemies[bossSlot];
    Enemy& child = enemies[slot];
    // Not in play yet: loops that ask for active 1, such as the ring links' centre, pass it over.
    child.active = 0;
    child.pending = 1;
    child.appearTimer = 0;
    child.age = 0;
    child.alpha = 0;
    child.dying = 0;
    child.isChild = 1;
    child.kind = kind;
    // The children appear in the same frame as their boss.
    child.appearDelay = boss.appearDelay;
    child.size = 16.0f;
    child.heading = 0.0f;
    child.isRingHead = 0;
    if (startAtRest) {
        child.vx = 0.0f;
        child.vy = 0.0f;
    } else {
        // Whole steps from -10 to 9, never 10: a draw of 47 gives 7 - 10 = -3.
        child.vx = static_cast<float>(GameRand() % 20 - 10);
        child.vy = static_cast<float>(GameRand() % 20 - 10);
    }
    return true;
}
