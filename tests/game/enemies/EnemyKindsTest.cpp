// The kind table as a whole: which values are kinds, the class of each, that
// every kind's row brings the step the enemy frame runs and, for a boss, the
// layout the loader runs, and that the frame runs the step the row names. A row
// that forgets its step leaves a kind that only drifts; a boss row without its
// layout loads a boss with no children.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "game/bosses/ArmBoss.h"
#include "game/bosses/CircleBoss.h"
#include "game/bosses/FormationBoss.h"
#include "game/bosses/GiantBoss.h"
#include "game/bosses/RingBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/bosses/SpiralBoss.h"
#include "game/bosses/SprayBoss.h"
#include "game/enemies/Enemies.h"
#include "game/enemies/EnemyKinds.h"
#include "game/enemies/Flockers.h"
#include "game/enemies/Shooters.h"
#include "game/enemies/Wanderers.h"
#include "game/enemies/Worms.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// One enemy of kind in slot 0, old enough to act, hurt below a third, near the
// head and a bomb, so that most steps take a branch of their own.
void PutInPlay(int32_t kind)
{
    ResetGameState();
    playerBody[0].x = 100.0f;
    playerBody[0].y = 400.0f;
    bombs[0].active = 1;
    bombs[0].x = 310.0f;
    bombs[0].y = 215.0f;
    Enemy& e = enemies[0];
    e.active = 1;
    e.kind = kind;
    e.age = 250;
    e.alpha = 255;
    e.x = 300.0f;
    e.y = 200.0f;
    e.vx = 1.5f;
    e.vy = -0.5f;
    e.heading = 0.3f;
    e.hp = 900.0f;
    e.maxHp = 3000.0f;
    e.size = 16.0f;
    e.targetX = 320.0f;
    e.targetY = 240.0f;
    e.homeX = 200.0f;
    e.homeY = 100.0f;
    e.mass = 1;
    e.turnDir = 1;
    SeedGameRand(11);
}

struct World {
    Enemy enemies[kEnemySlots];
    EnemyShot shots[kEnemyShotSlots];
    uint64_t draws;
};

World Snapshot()
{
    World w;
    std::memcpy(w.enemies, enemies, sizeof w.enemies);
    std::memcpy(w.shots, enemyShots, sizeof w.shots);
    w.draws = GameRandDraws();
    return w;
}

}  // namespace

TEST(EnemyKindsTest, EveryKindHasItsClassItsStepAndABossItsLayout)
{
    const std::set<int32_t> waveKinds{EnemyKind::Wanderer,     EnemyKind::Flocker,      EnemyKind::ShyFlocker,
                                      EnemyKind::WobbleFlocker, EnemyKind::Sniper,       EnemyKind::CrossShooter,
                                      EnemyKind::FanShooter,    EnemyKind::Spinner,      EnemyKind::Hopper,
                                      EnemyKind::ShootingWorm,  EnemyKind::ChasingWorm,  EnemyKind::CirclingWorm};
    for (int32_t kind = -2; kind <= 47; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const bool boss = kind >= 1 && kind <= 15 && kind % 2 == 1;
        const bool child = kind >= 2 && kind <= 16 && kind % 2 == 0;
        const bool wave = waveKinds.count(kind) == 1;
        const EnemyKindInfo* info = FindEnemyKind(kind);
        EXPECT_EQ(IsBossKind(kind), boss);
        if (!boss && !child && !wave) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kindClass, boss ? KindClass::Boss : child ? KindClass::Child : KindClass::Wave);
        EXPECT_NE(info->step, nullptr);
        EXPECT_EQ(info->layOut != nullptr, boss);
    }
}

// The frame must run the step of the kind's own name: a row that names another
// kind's step (a copied row left half changed) passes every test of the steps
// themselves. Each kind's frame is compared with its step run by hand followed
// by the frame's shared part alone (the enemy made a value of no kind for it).
TEST(EnemyKindsTest, TheFrameRunsTheStepOfTheKindsOwnName)
{
    struct Named {
        int32_t kind;
        EnemyStep step;
    };
    const Named named[] = {
        {EnemyKind::Wanderer, UpdateWanderer},
        {EnemyKind::SnakeBoss, UpdateSnakeBoss},
        {EnemyKind::SnakeLink, UpdateSnakeLink},
        {EnemyKind::ArmBoss, UpdateArmBoss},
        {EnemyKind::ArmLink, UpdateArmLink},
        {EnemyKind::RingBoss, UpdateRingBoss},
        {EnemyKind::RingLink, UpdateRingLink},
        {EnemyKind::CircleBoss, UpdateCircleBoss},
        {EnemyKind::CircleGuard, UpdateCircleGuard},
        {EnemyKind::SprayBoss, UpdateSprayBoss},
        {EnemyKind::SprayLink, UpdateSprayLink},
        {EnemyKind::FormationBoss, UpdateFormationBoss},
        {EnemyKind::FormationLink, UpdateFormationLink},
        {EnemyKind::SpiralBoss, UpdateSpiralBoss},
        {EnemyKind::SpiralGuard, UpdateSpiralGuard},
        {EnemyKind::GiantBoss, UpdateGiantBoss},
        {EnemyKind::MergeBlob, UpdateMergeBlob},
        {EnemyKind::Flocker, UpdateFlocker},
        {EnemyKind::ShyFlocker, UpdateShyFlocker},
        {EnemyKind::WobbleFlocker, UpdateWobbleFlocker},
        {EnemyKind::Sniper, UpdateSniper},
        {EnemyKind::CrossShooter, UpdateCrossShooter},
        {EnemyKind::FanShooter, UpdateFanShooter},
        {EnemyKind::Spinner, UpdateSpinner},
        {EnemyKind::Hopper, UpdateHopper},
        {EnemyKind::ShootingWorm, UpdateShootingWorm},
        {EnemyKind::ChasingWorm, UpdateChasingWorm},
        {EnemyKind::CirclingWorm, UpdateCirclingWorm},
    };
    constexpr int32_t kNoKindValue = 99;
    ASSERT_EQ(FindEnemyKind(kNoKindValue), nullptr);
    for (const Named& n : named) {
        SCOPED_TRACE("kind " + std::to_string(n.kind));
        PutInPlay(n.kind);
        UpdateEnemies();
        const World byRow = Snapshot();

        PutInPlay(n.kind);
        n.step(0);
        enemies[0].kind = kNoKindValue;
        UpdateEnemies();
        enemies[0].kind = n.kind;
        const World byName = Snapshot();

        EXPECT_EQ(std::memcmp(byRow.enemies, byName.enemies, sizeof byRow.enemies), 0);
        EXPECT_EQ(std::memcmp(byRow.shots, byName.shots, sizeof byRow.shots), 0);
        EXPECT_EQ(byRow.draws, byName.draws);
    }
    ResetGameState();
}
