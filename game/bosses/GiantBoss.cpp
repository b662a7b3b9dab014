// The GiantBoss and its blobs. The boss's phase follows its hit points: from nine
// tenths up one Missile every 400 frames; below, a spiral shot every second
// frame and three Missiles every 400. A blob absorbs any other blob it finds
// closer than 16 pixels; the lower slot, stepping first, is the one that stays.
#include "game/bosses/GiantBoss.h"

#include <cmath>

#include "game/shots/EnemyShots.h"
#include "game/bosses/ChildSetUp.h"
#include "game/state/GameState.h"

namespace {

constexpr int kBlobs = 4;
constexpr float kCornerX[kBlobs] = {60.0f, 60.0f, 580.0f, 580.0f};
constexpr float kCornerY[kBlobs] = {50.0f, 430.0f, 50.0f, 430.0f};

// 0.3 a frame towards goal on one axis; none when it stands exactly there.
float SteerAxis(float v, float at, float goal)
{
    if (at > goal) return static_cast<float>(static_cast<double>(v) - 0.3);
    if (goal > at) return static_cast<float>(static_cast<double>(v) + 0.3);
    return v;
}

// A Missile at rest on the boss, aimed at the head; it launches 60 frames on.
void FireMissile(const Enemy& e)
{
    const BodySegment& head = playerBody[0];
    FireShot(ShotKind::Missile, e.x, e.y, atan2f(head.y - e.y, head.x - e.x), 0.0f);
}

// Half a pixel and 0.05 of velocity towards (toX, toY) on each axis. The move
// back is tested with the new position, so a blob less than half a pixel beyond
// the point stays, and one less than half a pixel short steps past it.
void CreepTowards(Enemy& e, float toX, float toY)
{
    if (e.x > toX) {
        e.x -= 0.5f;
        e.vx = static_cast<float>(static_cast<double>(e.vx) - 0.05);
    }
    if (toX > e.x) {
        e.x += 0.5f;
        e.vx = static_cast<float>(static_cast<double>(e.vx) + 0.05);
    }
    if (e.y > toY) {
        e.y -= 0.5f;
        e.vy = static_cast<float>(static_cast<double>(e.vy) - 0.05);
    }
    if (toY > e.y) {
        e.y += 0.5f;
        e.vy = static_cast<float>(static_cast<double>(e.vy) + 0.05);
    }
}

}  // namespace

void LayOutMergeBlobs(int bossSlot)
{
    for (int i = 0; i < kBlobs; ++i) {
        const int slot = childCursor + i;
        // The blobs start at rest: no draw.
        if (!SetUpChild(slot, bossSlot, EnemyKind::MergeBlob, true)) continue;
        Enemy& blob = enemies[slot];
        blob.mass = 1;
        blob.leader = bossSlot;
        blob.x = kCornerX[i];
        blob.y = kCornerY[i];
    }
}

void UpdateGiantBoss(int slot)
{
    Enemy& e = enemies[slot];
    e.heading = 0.0f;
    e.vx = SteerAxis(e.vx, e.x, e.targetX);
    e.vy = SteerAxis(e.vy, e.y, e.targetY);

    const float nineTenths = (e.maxHp * 9.0f) / 10.0f;
    if (e.hp < nineTenths) {
        if (e.age % 2 != 0) return;
        // 11 degrees a frame of age, so 22 from one shot to the next.
        const float theta = static_cast<float>(static_cast<double>(static_cast<float>(e.age) * 11.0f) * 3.14 / 180.0);
        FireShot(ShotKind::Plain, e.x + cosf(theta) * 16.0f, e.y + sinf(theta) * 16.0f, theta, 3.0f);
        const int k = e.age % 400;
        if (k == 300 || k == 330 || k == 360) FireMissile(e);
    } else if (e.age % 400 == 300) {
        FireMissile(e);
    }
}

void UpdateMergeBlob(int slot)
{
    Enemy& e = enemies[slot];
    for (const Bomb& bomb : bombs) {
        if (bomb.active != 1 || bomb.kind != BombKind::Lure) continue;
        const float dx = bomb.x - e.x;
        const float dy = bomb.y - e.y;
        if (dx * dx + dy * dy < 14400.0f) CreepTowards(e, bomb.x, bomb.y);
    }
    for (int j = 0; j < kEnemySlots; ++j) {
        if (j == slot) continue;
        Enemy& other = enemies[j];
        if (other.active != 1 || other.kind != EnemyKind::MergeBlob) continue;
        // Measured before this blob's moves towards the other.
        const float dx = other.x - e.x;
        const float dy = other.y - e.y;
        const float q = dx * dx + dy * dy;
        if (!(q < 14400.0f)) continue;
        CreepTowards(e, other.x, other.y);
        if (q < 256.0f) {
            // Absorbed: it simply vanishes, with no burst, sound or orb.
            other.active = 0;
            e.mass += other.mass;
            e.size = sqrtf(e.size * e.size + other.size * other.size);
        }
    }
}
