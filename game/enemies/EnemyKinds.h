// The enemy kinds as data: one row for each EnemyKind, holding its class (a wave
// kind, a boss or a boss's child), the hit points and size a wave row of the kind
// gets, its picture and how it is drawn, its behaviour step and, for a boss, the
// layout of its children. The enemy frame and the stage loader dispatch through
// the row; a new kind is one row here and a file of its own.
#pragma once
#include <cstdint>

#include "luna/Luna.h"

namespace KindClass {
constexpr int32_t None = 0;   // no EnemyKind: no size, behaviour or picture
constexpr int32_t Wave = 1;   // an ordinary kind of the wave files; acts from age 101
constexpr int32_t Boss = 2;   // odd kinds 1 to 15; brings children; acts from age 101
constexpr int32_t Child = 3;  // even kinds 2 to 16, made behind a boss row; acts from its first frame
}  // namespace KindClass

// How the enemy drawing shows a kind's picture.
namespace KindPicture {
constexpr int32_t Plain = 0;      // the cell about the enemy, size its half-extent, turned to its heading
constexpr int32_t Spun = 1;       // turned by its age, 20 degrees a frame (the Spinner)
constexpr int32_t Squashed = 2;   // wide and flat, then narrow and tall, by its age (the Hopper)
constexpr int32_t SprayTail = 3;  // plain, but the chain's tail (mode 2) has a picture of its own (the SprayLink)
constexpr int32_t Glowing = 4;    // plain, with a glow about it that swells with its age (the GiantBoss)
}  // namespace KindPicture

// A kind's behaviour step: one frame of the enemy in slot; only that enemy changes
// (apart from what it fires or pulls).
using EnemyStep = void (*)(int slot);
// A boss family's layout: the children of the boss row in bossSlot, placed from
// childCursor on.
using ChildLayout = void (*)(int bossSlot);

struct EnemyKindInfo {
    int32_t kindClass;   // KindClass
    float hp;            // hp and maxHp of a wave row of this kind (a child's stay 0)
    float size;          // half-extent in pixels of a wave row of this kind
    LunaRect cell;       // picture in "enemy"
    int32_t picture;     // KindPicture
    EnemyStep step;      // null: the kind only drifts, fades in and can be crushed
    ChildLayout layOut;  // bosses only; null for every other class
};

// The row of kind, or null when the value is no EnemyKind. Every per-kind lookup
// goes through here, so no table is indexed by an unchecked kind.
const EnemyKindInfo* FindEnemyKind(int32_t kind);

// A boss kind: the odd values 1 to 15.
bool IsBossKind(int32_t kind);
