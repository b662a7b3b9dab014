// The shipped wave files against the rules every wave keeps: the format, the row
// kinds the game has, boss rows only where a boss belongs, positions inside the
// field, a safe start, and each boss family's own placement rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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
const std::set<int> kBuiltRowKinds = {EnemyKind::Wanderer, EnemyKind::Spinner, EnemyKind::Hopper};
// The boss families the game has. Once all eight are here, every boss wave holds
// exactly one boss row.
const std::set<int> kBuiltBossKinds = {};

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
