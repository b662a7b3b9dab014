// The per-kind table: one row for each value 0 to 44, with KindClass::None for
// the values that name no kind. Children get their own size (16) and no hit
// points from the boss family's layout; their rows here serve a child kind that a
// wave file names as a row of its own.
#include "game/enemies/EnemyKinds.h"

#include "game/bosses/ArmBoss.h"
#include "game/bosses/CircleBoss.h"
#include "game/bosses/FormationBoss.h"
#include "game/bosses/GiantBoss.h"
#include "game/bosses/RingBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/bosses/SpiralBoss.h"
#include "game/bosses/SprayBoss.h"
#include "game/enemies/Flockers.h"
#include "game/enemies/Shooters.h"
#include "game/enemies/Wanderers.h"
#include "game/enemies/Worms.h"
#include "game/state/GameState.h"

namespace {

// Both the array bound and the range check in FindEnemyKind. A kind numbered 45 or higher needs
// this raised, its own row, and kNoKind rows for the values skipped on the way.
constexpr int kKindValues = 45;  // 0 to 44

using namespace KindClass;
using namespace KindPicture;

// Fills the gaps in the numbering so that a kind's value can serve directly as its row index. The
// class None marks the row as empty; the zero sizes and null pointers are not meant to be read,
// since FindEnemyKind does not hand this row out.
constexpr EnemyKindInfo kNoKind{None, 0.0f, 0.0f, {0, 0, 0, 0}, Plain, nullptr, nullptr};

// Rows are found by position alone, so adding or dropping one in the middle shifts every later
// kind onto the wrong row. Sniper, for example, lands on 30 because 17 boss-family rows, 3 gaps, 3
// flockers and 7 gaps stand before it. A new kind inside a gap replaces one kNoKind. The cell does
// not set the size on screen: the GiantBoss has a 128 pixel cell but a half-extent of 192, so it
// is drawn 384 pixels across.
constexpr EnemyKindInfo kKinds[kKindValues] = {
    // class  hp        size    cell                  picture    step                  layout
    {Wave,  3000.0f,  16.0f,  {0, 0, 32, 32},       Plain,     UpdateWanderer,       nullptr},               // 0 Wanderer
    {Boss,  15000.0f, 32.0f,  {256, 160, 384, 288}, Plain,     UpdateSnakeBoss,      LayOutSnakeLinks},      // 1 SnakeBoss
    {Child, 3000.0f,  16.0f,  {128, 224, 160, 256}, Plain,     UpdateSnakeLink,      nullptr},               // 2 SnakeLink
    {Boss,  30000.0f, 32.0f,  {0, 288, 128, 416},   Plain,     UpdateArmBoss,        LayOutArmLinks},        // 3 ArmBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, Plain,     UpdateArmLink,        nullptr},               // 4 ArmLink
    {Boss,  30000.0f, 64.0f,  {384, 32, 512, 160},  Plain,     UpdateRingBoss,       LayOutRingLinks},       // 5 RingBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, Plain,     UpdateRingLink,       nullptr},               // 6 RingLink
    {Boss,  30000.0f, 64.0f,  {256, 288, 384, 416}, Plain,     UpdateCircleBoss,     LayOutCircleGuards},    // 7 CircleBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, Plain,     UpdateCircleGuard,    nullptr},               // 8 CircleGuard
    {Boss,  30000.0f, 64.0f,  {384, 288, 512, 416}, Plain,     UpdateSprayBoss,      LayOutSprayLinks},      // 9 SprayBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, SprayTail, UpdateSprayLink,      nullptr},               // 10 SprayLink
    {Boss,  30000.0f, 64.0f,  {384, 160, 512, 288}, Plain,     UpdateFormationBoss,  LayOutFormationLinks},  // 11 FormationBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, Plain,     UpdateFormationLink,  nullptr},               // 12 FormationLink
    {Boss,  50000.0f, 128.0f, {128, 288, 256, 416}, Plain,     UpdateSpiralBoss,     LayOutSpiralGuards},    // 13 SpiralBoss
    {Child, 3000.0f,  16.0f,  {128, 160, 160, 192}, Plain,     UpdateSpiralGuard,    nullptr},               // 14 SpiralGuard
    {Boss,  30000.0f, 192.0f, {0, 160, 128, 288},   Glowing,   UpdateGiantBoss,      LayOutMergeBlobs},      // 15 GiantBoss
    {Child, 3000.0f,  16.0f,  {192, 192, 224, 224}, Plain,     UpdateMergeBlob,      nullptr},               // 16 MergeBlob
    kNoKind, kNoKind, kNoKind,                                                                               // 17 to 19
    {Wave,  3000.0f,  16.0f,  {160, 32, 192, 64},   Plain,     UpdateFlocker,        nullptr},               // 20 Flocker
    {Wave,  3000.0f,  16.0f,  {160, 64, 192, 96},   Plain,     UpdateShyFlocker,     nullptr},               // 21 ShyFlocker
    {Wave,  3000.0f,  16.0f,  {160, 96, 192, 128},  Plain,     UpdateWobbleFlocker,  nullptr},               // 22 WobbleFlocker
    kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind,                                           // 23 to 29
    {Wave,  3000.0f,  16.0f,  {224, 32, 256, 64},   Plain,     UpdateSniper,         nullptr},               // 30 Sniper
    {Wave,  3000.0f,  16.0f,  {224, 64, 256, 96},   Plain,     UpdateCrossShooter,   nullptr},               // 31 CrossShooter
    {Wave,  3000.0f,  16.0f,  {224, 96, 256, 128},  Plain,     UpdateFanShooter,     nullptr},               // 32 FanShooter
    kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind, kNoKind,                                           // 33 to 39
    {Wave,  3000.0f,  16.0f,  {192, 32, 224, 64},   Spun,      UpdateSpinner,        nullptr},               // 40 Spinner
    {Wave,  3000.0f,  16.0f,  {32, 96, 64, 128},    Squashed,  UpdateHopper,         nullptr},               // 41 Hopper
    {Wave,  3000.0f,  16.0f,  {96, 64, 128, 96},    Plain,     UpdateShootingWorm,   nullptr},               // 42 ShootingWorm
    {Wave,  3000.0f,  16.0f,  {96, 32, 128, 64},    Plain,     UpdateChasingWorm,    nullptr},               // 43 ChasingWorm
    {Wave,  3000.0f,  16.0f,  {96, 96, 128, 128},   Plain,     UpdateCirclingWorm,   nullptr},               // 44 CirclingWorm
};
static_assert(sizeof kKinds / sizeof kKinds[0] == kKindValues, "one row for each value 0 to 44");
// Ties the table's end to the enum: renumbering CirclingWorm stops the build. The order of the
// rows before it is not checked here.
static_assert(EnemyKind::CirclingWorm == kKindValues - 1, "the last kind closes the table");

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not to be
// freed. Kind 15 gives the GiantBoss row; -1 and 45 fail the range check, and 17 passes it but
// meets an empty row, so all three give null.
const EnemyKindInfo* FindEnemyKind(int32_t kind)
{
    // Must come before the lookup. The value is signed, so the lower bound needs its own test.
    if (kind < 0 || kind >= kKindValues) return nullptr;
    // A reference, not a copy: the address returned below has to be that of the table row, not of
    // a local that ends with the call.
    const EnemyKindInfo& info = kKinds[kind];
    // Gaps and out-of-range values look the same to the caller, who needs just one null test.
    return info.kindClass == None ? nullptr : &info;
}

// Goes by the class column, not by oddness: 21 is odd but a wave kind, and 17 is odd but no kind
// at all.
bool IsBossKind(int32_t kind)
{
    const EnemyKindInfo* info = FindEnemyKind(kind);
    // The null test has to come first, as an unknown value has no row to read. False therefore
    // covers wave kinds, children and values that name no kind.
    return info != nullptr && info->kindClass == Boss;
}
