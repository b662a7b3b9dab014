// The kind table as a whole: which values are kinds, the class of each, and that
// every kind's row brings the step the enemy frame runs and, for a boss, the
// layout the loader runs. A row that forgets its step leaves a kind that only
// drifts; a boss row without its layout loads a boss with no children.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "game/enemies/EnemyKinds.h"
#include "game/state/GameState.h"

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
