// The per-kind table: one row for each value 0 to 44, with KindClass::None for
// the values that name no kind. Children get their own size (16) and no hit
// points from the boss family's layout; their rows here serve a child kind that a
// wave file names as a row of its own.
#include "game/enemies/EnemyKinds.h"

#include "game/state/GameState.h"

namespace {

constexpr int kKindValues = 45;  // 0 to 44
constexpr EnemyKindInfo kNoKind{KindClass::None, 0.0f, 0.0f, {0, 0, 0, 0}};

constexpr EnemyKindInfo kKinds[kKindValues] = {
    {KindClass::Wave, 3000.0f, 16.0f, {0, 0, 32, 32}},          // 0 Wanderer
    {KindClass::Boss, 15000.0f, 32.0f, {256, 160, 384, 288}},   // 1 SnakeBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 224, 160, 256}},   // 2 SnakeLink
    {KindClass::Boss, 30000.0f, 32.0f, {0, 288, 128, 416}},     // 3 ArmBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 4 ArmLink
    {KindClass::Boss, 30000.0f, 64.0f, {384, 32, 512, 160}},    // 5 RingBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 6 RingLink
    {KindClass::Boss, 30000.0f, 64.0f, {256, 288, 384, 416}},   // 7 CircleBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 8 CircleGuard
    {KindClass::Boss, 30000.0f, 64.0f, {384, 288, 512, 416}},   // 9 SprayBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 10 SprayLink (the tail, mode 2, differs)
    {KindClass::Boss, 30000.0f, 64.0f, {384, 160, 512, 288}},   // 11 FormationBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 12 FormationLink
    {KindClass::Boss, 50000.0f, 128.0f, {128, 288, 256, 416}},  // 13 SpiralBoss
    {KindClass::Child, 3000.0f, 16.0f, {128, 160, 160, 192}},   // 14 SpiralGuard
    {KindClass::Boss, 30000.0f, 192.0f, {0, 160, 128, 288}},    // 15 GiantBoss
    {KindClass::Child, 3000.0f, 16.0f, {192, 192, 224, 224}},   // 16 MergeBlob
    kNoKind, kNoKind, kNoKind,                                  // 17 to 19
    {KindClass::Wave, 3000.0f, 16.0f, {160, 32, 192, 64}},      // 20 Flocker
    {KindClass::Wave, 3000.0f, 16.0f, {160, 64, 192, 96}},      // 21 ShyFlocker
    {KindClass::Wave, 3000.0f, 16.0f, {160, 96, 192, 128}},     // 22 WobbleFlocker
    kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind,  // 23 to 29
    {KindClass::Wave, 3000.0f, 16.0f, {224, 32, 256, 64}},      // 30 Sniper
    {KindClass::Wave, 3000.0f, 16.0f, {224, 64, 256, 96}},      // 31 CrossShooter
    {KindClass::Wave, 3000.0f, 16.0f, {224, 96, 256, 128}},     // 32 FanShooter
    kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind,  // 33 to 39
    {KindClass::Wave, 3000.0f, 16.0f, {192, 32, 224, 64}},      // 40 Spinner
    {KindClass::Wave, 3000.0f, 16.0f, {32, 96, 64, 128}},       // 41 Hopper
    {KindClass::Wave, 3000.0f, 16.0f, {96, 64, 128, 96}},       // 42 ShootingWorm
    {KindClass::Wave, 3000.0f, 16.0f, {96, 32, 128, 64}},       // 43 ChasingWorm
    {KindClass::Wave, 3000.0f, 16.0f, {96, 96, 128, 128}},      // 44 CirclingWorm
};
static_assert(sizeof kKinds / sizeof kKinds[0] == kKindValues, "one row for each value 0 to 44");
static_assert(EnemyKind::CirclingWorm == kKindValues - 1, "the last kind closes the table");

}  // namespace

const EnemyKindInfo* FindEnemyKind(int32_t kind)
{
    if (kind < 0 || kind >= kKindValues) return nullptr;
    const EnemyKindInfo& info = kKinds[kind];
    return info.kindClass == KindClass::None ? nullptr : &info;
}

bool IsBossKind(int32_t kind)
{
    const EnemyKindInfo* info = FindEnemyKind(kind);
    return info != nullptr && info->kindClass == KindClass::Boss;
}
