// The shipped wave files against the rules every wave keeps: the format, the row
// kinds the game has, boss rows only where a boss belongs, each boss family in its
// own wave, positions inside the field, worms laid out as worms, arrivals a frame
// apart, a safe start, and each boss family's own placement rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/enemies/Enemies.h"
#include "game/enemies/EnemyKinds.h"
#include "game/run/WaveFile.h"
#include "game/state/GameRandom.h"
#include "tests/game/support/WaveFixture.h"

namespace {

constexpr int kWaves = 40;
const std::set<int> kBossWaves = {3, 9, 13, 18, 26, 29, 31, 39};

// The row kinds whose behaviour the game has. Each kind's work adds it here.
const std::set<int> kBuiltRowKinds = {EnemyKind::Wanderer,     EnemyKind::Spinner,      EnemyKind::Hopper,
                                      EnemyKind::Flocker,      EnemyKind::ShyFlocker,   EnemyKind::WobbleFlocker,
                                      EnemyKind::Sniper,       EnemyKind::CrossShooter, EnemyKind::FanShooter,
                                      EnemyKind::ShootingWorm, EnemyKind::ChasingWorm,  EnemyKind::CirclingWorm};
// The boss families the game has. Once all eight are here, every boss wave holds
// exactly one boss row.
const std::set<int> kBuiltBossKinds = {EnemyKind::SnakeBoss,     EnemyKind::ArmBoss,       EnemyKind::RingBoss,
                                       EnemyKind::CircleBoss,    EnemyKind::SprayBoss,     EnemyKind::FormationBoss,
                                       EnemyKind::SpiralBoss,    EnemyKind::GiantBoss};

// The one family of each boss wave, gentle to hard as the balance table measured
// them (stage/README.md).
const std::map<int, int> kBossOfWave = {
    {3, EnemyKind::CircleBoss},    {9, EnemyKind::RingBoss},  {13, EnemyKind::SnakeBoss}, {18, EnemyKind::GiantBoss},
    {26, EnemyKind::FormationBoss}, {29, EnemyKind::SprayBoss}, {31, EnemyKind::ArmBoss},  {39, EnemyKind::SpiralBoss}};

bool IsWormKind(int kind)
{
    return kind == EnemyKind::ShootingWorm || kind == EnemyKind::ChasingWorm || kind == EnemyKind::CirclingWorm;
}

float Distance(const WaveRow& a, const WaveRow& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The frame a row appears in: delays 0 and 1 both mean the first update.
int AppearFrame(const WaveRow& row)
{
    return row.appearDelay < 1 ? 1 : row.appearDelay;
}

// The worms of a wave as the game forms them: each run of consecutive rows of
// one worm kind, as [first, last] row numbers.
std::vector<std::pair<size_t, size_t>> Worms(const std::vector<WaveRow>& rows)
{
    std::vector<std::pair<size_t, size_t>> worms;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!IsWormKind(rows[i].kind)) continue;
        if (i > 0 && rows[i - 1].kind == rows[i].kind) worms.back().second = i;
        else worms.emplace_back(i, i);
    }
    return worms;
}

std::string WavePath(int n)
{
    return std::string(VESPRA_STAGE_DIR) + "/stage_sta" + std::to_string(n) + ".vsx";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of a shipped wave, read by the game's own parser; every row must parse
// and be usable, and the count must match the rows exactly.
std::vector<WaveRow> ReadRows(int n)
{
    std::vector<WaveRow> rows;
    FILE* file = std::fopen(WavePath(n).c_str(), "r");
    if (!file) {
        ADD_FAILURE() << "wave " << n << " is missing";
        return rows;
    }
    int32_t count = -1;
    EXPECT_TRUE(ReadWaveCount(file, &count)) << "wave " << n;
    for (int32_t i = 0; i < count; ++i) {
        WaveRow row{};
        const int status = ReadWaveRow(file, &row);
        EXPECT_EQ(status, WaveRowStatus::Ok) << "wave " << n << " row " << i;
        if (status == WaveRowStatus::NotParsed) break;
        rows.push_back(row);
    }
    EXPECT_EQ(std::fgetc(file), EOF) << "wave " << n << ": text after its last row";
    std::fclose(file);
    return rows;
}

TEST(WaveLint, FortyWaveFilesShipAndNothingElse)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(VESPRA_STAGE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".vsx") names.insert(name);
    }
    std::set<std::string> expected;
    for (int n = 0; n < kWaves; ++n) expected.insert("stage_sta" + std::to_string(n) + ".vsx");
    EXPECT_EQ(names, expected);
}

TEST(WaveLint, EveryFileHasTheExactFormat)
{
    // A count line, then one line per row of four comma-terminated values: two
    // integers and two plain decimals.
    const std::regex countLine(R"(\d+,)");
    const std::regex rowLine(R"(\d+,\d+,\d+(\.\d+)?,\d+(\.\d+)?,)");
    for (int n = 0; n < kWaves; ++n) {
        SCOPED_TRACE("wave " + std::to_string(n));
        const std::string text = ReadText(WavePath(n));
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n');
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_TRUE(std::regex_match(lines[0], countLine)) << lines[0];
        EXPECT_EQ(std::stoi(lines[0]), static_cast<int>(lines.size()) - 1);
        for (size_t i = 1; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], rowLine)) << lines[i];
        EXPECT_EQ(ReadRows(n).size(), lines.size() - 1);
    }
}

TEST(WaveLint, RowsAreBuiltWaveKindsOrBossesNeverChildren)
{
    for (int n = 0; n < kWaves; ++n) {
        const std::vector<WaveRow> rows = ReadRows(n);
        for (size_t i = 0; i < rows.size(); ++i) {
            const EnemyKindInfo* info = FindEnemyKind(rows[i].kind);
            ASSERT_NE(info, nullptr) << "wave " << n << " row " << i;
            EXPECT_NE(info->kindClass, KindClass::Child) << "wave " << n << " row " << i;
            const bool built = kBuiltRowKinds.count(rows[i].kind) + kBuiltBossKinds.count(rows[i].kind) > 0;
            EXPECT_TRUE(built) << "wave " << n << " row " << i << ": kind " << rows[i].kind << " is not in the game";
        }
    }
}

TEST(WaveLint, BossRowsOnlyOnBossWavesOneEachInTheFirstHundredSlots)
{
    for (int n = 0; n < kWaves; ++n) {
        SCOPED_TRACE("wave " + std::to_string(n));
        const std::vector<WaveRow> rows = ReadRows(n);
        int bosses = 0, giants = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const WaveRow& row = rows[i];
            if (!IsBossKind(row.kind)) continue;
            EXPECT_LT(i, 100u) << "a boss row in a children's slot";
            // Each family's own rules.
            if (row.kind == EnemyKind::RingBoss) {
                EXPECT_LT(bosses, 2) << "links in slots from 200 never fire";
            }
            if (row.kind == EnemyKind::GiantBoss) ++giants;
            if (row.kind == EnemyKind::SprayBoss) {
                // Its anchors hang at (x + 32, y - 100) and (x + 32, y + 100).
                EXPECT_LE(row.x, 592.0f);
                EXPECT_GE(row.y, 116.0f);
                EXPECT_LE(row.y, 364.0f);
            }
            ++bosses;
        }
        EXPECT_LE(giants, 1);
        if (kBossWaves.count(n) == 0) {
            EXPECT_EQ(bosses, 0);
            continue;
        }
        EXPECT_LE(bosses, 1);
        if (kBuiltBossKinds.size() == 8) {
            EXPECT_EQ(bosses, 1);
        }
        if (bosses > 0) {
            EXPECT_LE(rows.size(), 100u);
        }
    }
}

// Each family once in the run, on its own wave; a wave whose family is built
// holds its boss.
TEST(WaveLint, EachBossWaveHoldsOnlyItsOwnFamily)
{
    for (const auto& [n, family] : kBossOfWave) {
        SCOPED_TRACE("wave " + std::to_string(n));
        int own = 0;
        for (const WaveRow& row : ReadRows(n)) {
            if (!IsBossKind(row.kind)) continue;
            EXPECT_EQ(row.kind, family);
            if (row.kind == family) ++own;
        }
        if (kBuiltBossKinds.count(family) > 0) {
            EXPECT_EQ(own, 1);
        }
    }
}

// Consecutive rows of one worm kind are one worm, whatever the designer meant:
// a second worm of the same kind right behind a first would be pulled onto its
// tail. So every worm must start as a worm: its members in a line a little under
// the 24 pixels that a segment is pulled to, the body trailing away from the head
// (the first row), and appearing together, a frame or two apart, so that no
// member wanders off as a head of its own while the one before it still waits.
TEST(WaveLint, WormsStartAsLinesHeadFirstAndAppearTogether)
{
    for (int n = 0; n < kWaves; ++n) {
        const std::vector<WaveRow> rows = ReadRows(n);
        for (const auto& [head, tail] : Worms(rows)) {
            SCOPED_TRACE("wave " + std::to_string(n) + " worm from row " + std::to_string(head));
            EXPECT_GT(tail, head) << "a worm of one member";
            for (size_t i = head + 1; i <= tail; ++i) {
                SCOPED_TRACE("row " + std::to_string(i));
                const float gap = Distance(rows[i], rows[i - 1]);
                EXPECT_GE(gap, 16.0f);
                EXPECT_LE(gap, 24.0f);
                EXPECT_GT(Distance(rows[i], rows[head]), Distance(rows[i - 1], rows[head])) << "the body doubles back";
                const int step = AppearFrame(rows[i]) - AppearFrame(rows[i - 1]);
                EXPECT_GE(step, 0) << "a member before the one it follows";
                EXPECT_LE(step, 2);
            }
        }
    }
}

// Every appearance plays a sound: no frame brings two rows at once, except the
// members of one worm, which appear together. (A boss's children come with it.)
TEST(WaveLint, RowsAppearAFrameApartExceptAWormsMembers)
{
    for (int n = 0; n < kWaves; ++n) {
        const std::vector<WaveRow> rows = ReadRows(n);
        // The group of each row: its worm's head, or the row itself.
        std::vector<size_t> group(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) group[i] = i;
        for (const auto& [head, tail] : Worms(rows)) {
            for (size_t i = head; i <= tail; ++i) group[i] = head;
        }
        std::map<int, size_t> groupOfFrame;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto [it, fresh] = groupOfFrame.emplace(AppearFrame(rows[i]), group[i]);
            EXPECT_TRUE(fresh || it->second == group[i])
                << "wave " << n << " rows " << it->second << " and " << i << " appear in frame " << it->first;
        }
    }
}

TEST(WaveLint, PositionsLieInsideTheFieldAndDelaysAreNotNegative)
{
    for (int n = 0; n < kWaves; ++n) {
        const std::vector<WaveRow> rows = ReadRows(n);
        EXPECT_FALSE(rows.empty()) << "wave " << n;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("wave " + std::to_string(n) + " row " + std::to_string(i));
            EXPECT_GE(rows[i].x, 16.0f);
            EXPECT_LE(rows[i].x, 624.0f);
            EXPECT_GE(rows[i].y, 16.0f);
            EXPECT_LE(rows[i].y, 464.0f);
            EXPECT_GE(rows[i].appearDelay, 0);
        }
    }
}

class WaveZeroLint : public WaveFixture {};

// While the player is protected (160 frames) nothing may come within 60 pixels
// of the start point: no row placed there, and none that wanders there, as the
// enemy frame moves them.
TEST_F(WaveZeroLint, NothingComesNearTheStartPointWhileThePlayerIsProtected)
{
    for (const WaveRow& row : ReadRows(0)) {
        if (row.appearDelay >= 160) continue;
        const float dx = row.x - 320.0f, dy = row.y - 240.0f;
        EXPECT_GE(dx * dx + dy * dy, 3600.0f) << row.x << ", " << row.y;
    }

    std::filesystem::copy_file(WavePath(0), folder.Path() + "/stage/stage_sta0.vsx");
    for (unsigned seed : {1u, 2u, 3u, 1234u}) {
        SCOPED_TRACE(seed);
        SeedGameRand(seed);
        ResetGameState();
        Load(0);
        for (int frame = 1; frame <= 160; ++frame) {
            UpdateEnemies();
            for (const Enemy& e : enemies) {
                if (e.active != 1) continue;
                const float dx = e.x - 320.0f, dy = e.y - 240.0f;
                ASSERT_GE(dx * dx + dy * dy, 3600.0f) << "frame " << frame;
            }
        }
    }
}

}  // namespace
