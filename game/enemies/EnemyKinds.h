// What the game knows of every enemy kind apart from its behaviour: whether a
// value is an EnemyKind at all, its class (a wave kind, a boss or a boss's child),
// the hit points and size a wave row of the kind gets, and its picture.
#pragma once
#include <cstdint>

#include "luna/Luna.h"

namespace KindClass {
constexpr int32_t None = 0;   // no EnemyKind: no size, behaviour or picture
constexpr int32_t Wave = 1;   // an ordinary kind of the wave files; acts from age 101
constexpr int32_t Boss = 2;   // odd kinds 1 to 15; brings children; acts from age 101
constexpr int32_t Child = 3;  // even kinds 2 to 16, made behind a boss row; acts from its first frame
}  // namespace KindClass

struct EnemyKindInfo {
    int32_t kindClass;  // KindClass
    float hp;           // hp and maxHp of a wave row of this kind (a child's stay 0)
    float size;         // half-extent in pixels of a wave row of this kind
    LunaRect cell;      // picture in "enemy"
};

// The row of kind, or null when the value is no EnemyKind. Every per-kind lookup
// goes through here, so no table is indexed by an unchecked kind.
const EnemyKindInfo* FindEnemyKind(int32_t kind);

// A boss kind: the odd values 1 to 15.
bool IsBossKind(int32_t kind);
