// The RingBoss and its two rings. A ring head follows the last link of its ring,
// which lies in a higher slot, so the head is placed against where that link
// stood in the frame before; every other link against its leader of this frame.
#include "game/bosses/RingBoss.h"

#include <cmath>

#include "game/bosses/ChainLink.h"
#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

constexpr int kOuterRing = 30;
constexpr int kInnerRing = 20;

// The push away from a fixed direction of the slot's own: phi steps once round
// the ring from slot to slot, and the strength grows with the distance dp from
// the boss.
void Push(Enemy& e, int slot, int ringSize, float dp)
{
    const double phi = slot * 6.28 / ringSize;
    const double k = static_cast<double>(dp) * 0.005;
    e.vx = static_cast<float>(static_cast<double>(e.vx) - k * std::cos(phi));
    e.vy = static_cast<float>(static_cast<double>(e.vy) - k * std::sin(phi));
}

}  // namespace

void LayOutRingLinks(int bossSlot)
{
    const Enemy& boss = enemies[bossSlot];
    const int first = childCursor;
    for (int i = 0; i < kOuterRing + kInnerRing; ++i) {
        const int slot = first + i;
        if (!SetUpChild(slot, bossSlot, EnemyKind::RingLink, false)) continue;
        Enemy& link = enemies[slot];
        link.parent = bossSlot;
        if (i < kOuterRing) {
            link.mode = 0;
            link.isRingHead = i == 0 ? 1 : 0;
            link.leader = i == 0 ? first + kOuterRing - 1 : slot - 1;
        } else {
            link.mode = 1;
            link.isRingHead = i == kOuterRing ? 1 : 0;
            link.leader = i == kOuterRing ? first + kOuterRing + kInnerRing - 1 : slot - 1;
        }
        link.x = boss.x;
        link.y = boss.y;
    }
}

void UpdateRingBoss(int slot)
{
    Enemy& e = enemies[slot];
    if (GameRand() % 1000 == 0) e.turnDir = e.turnDir == 1 ? 0 : 1;
    // Two roundings to float, one after the other: the heading always grows.
    const float h = e.turnDir == 0 ? static_cast<float>(static_cast<double>(e.heading) - 0.000314)
                                   : static_cast<float>(static_cast<double>(e.heading) + 0.000314);
    e.heading = static_cast<float>(static_cast<double>(h) + 0.00785);

    // The centre of every RingLink in play, whichever boss it belongs to. Links
    // in higher slots stand where the previous frame left them.
    float sumX = 0.0f;
    float sumY = 0.0f;
    int count = 0;
    for (const Enemy& link : enemies) {
        if (link.active != 1 || link.kind != EnemyKind::RingLink) continue;
        sumX += link.x;
        sumY += link.y;
        ++count;
    }
    // With no link in play there is no centre: the boss only turns and drifts.
    if (count == 0) return;
    const float centreX = sumX / static_cast<float>(count);
    const float centreY = sumY / static_cast<float>(count);
    const float a = atan2f(centreY - e.y, centreX - e.x);
    e.vx += cosf(a) / 3.0f;
    e.vy += sinf(a) / 3.0f;
}

void UpdateRingLink(int slot)
{
    Enemy& e = enemies[slot];
    if (e.leader < 0 || e.leader >= kEnemySlots || e.parent < 0 || e.parent >= kEnemySlots) return;
    // A freed boss keeps its last values: the rings go on reading them until
    // they have come apart.
    const Enemy& l = enemies[e.leader];
    const Enemy& p = enemies[e.parent];
    const LeaderLine line = TurnAndNudge(e, l);
    const float px = p.x - e.x;
    const float py = p.y - e.y;
    const float dp = sqrtf(px * px + py * py);

    // Both rings fire from where the link stood before it is placed.
    if (e.mode == 0) {
        Push(e, slot, kOuterRing, dp);
        // One outward shot a frame round the ring once the boss is below half
        // (strictly). age % 200 never reaches 200, so a link in slot 200 or above
        // never fires this way.
        if (p.hp < p.maxHp * 0.5f && slot == e.age % 200) {
            FireShot(ShotKind::Plain, e.x, e.y, atan2f(e.y - p.y, e.x - p.x), 4.0f);
        }
    } else if (e.mode == 1) {
        Push(e, slot, kInnerRing, dp);
        // A volley at the head from the whole ring, whatever the boss's state.
        if (e.age % 200 == 150) {
            const BodySegment& head = playerBody[0];
            FireShot(ShotKind::Plain, e.x, e.y, atan2f(head.y - e.y, head.x - e.x), 5.0f);
        }
    }

    // 30 pixels from the leader; the enemy frame then adds the velocity.
    PlaceBehindLeader(e, line);
}
