// Loading a wave: the slot plan (rows from slot 0, boss children in blocks of 50
// from slot 100), the set-up of each row by its kind, the common part of every
// child, and what a missing or broken wave file does to the run.
#include "game/run/StageLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/audio/Audio.h"
#include "game/bosses/ArmBoss.h"
#include "game/bosses/FormationBoss.h"
#include "game/bosses/GiantBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/bosses/SpiralBoss.h"
#include "game/bosses/CircleBoss.h"
#include "game/bosses/RingBoss.h"
#include "game/bosses/SnakeBoss.h"
#include "game/bosses/SprayBoss.h"
#include "game/enemies/EnemyKinds.h"
#include "game/run/Run.h"
#include "game/run/WaveFile.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/Path.h"

namespace {

constexpr int kFirstChildSlot = 100;
constexpr int kChildBlock = 50;

void SetUpRow(int slot, const WaveRow& row)
{
    const EnemyKindInfo& info = *FindEnemyKind(row.kind);
    Enemy& e = enemies[slot];
    e.kind = row.kind;
    e.appearDelay = row.appearDelay;
    e.x = row.x;
    e.y = row.y;
    e.active = 0;
    e.pending = 1;
    e.appearTimer = 0;
    e.age = 0;
    e.alpha = 0;
    e.size = info.size;
    e.targetX = e.x;
    e.targetY = e.y;
    e.isChild = 0;
    e.dying = 0;
    e.vx = 0.0f;
    e.vy = 0.0f;
    e.heading = 0.0f;
    e.hp = info.hp;
    e.maxHp = info.hp;
    // mode, turnDir, leader, isRingHead, parent, pulse, mass, homeX, homeY and
    // phase keep what the slot last held: the kinds that read them set them.
}

// The boss row's children, by its family, placed from childCursor on. A family
// whose layout is not in the game places none; its block is kept all the same.
void LayOutChildren(int bossSlot)
{
    switch (enemies[bossSlot].kind) {
    case EnemyKind::SnakeBoss:
        LayOutSnakeLinks(bossSlot);
        break;
    case EnemyKind::ArmBoss:
        LayOutArmLinks(bossSlot);
        break;
    case EnemyKind::FormationBoss:
        LayOutFormationLinks(bossSlot);
        break;
    case EnemyKind::SpiralBoss:
        LayOutSpiralGuards(bossSlot);
        break;
    case EnemyKind::GiantBoss:
        LayOutMergeBlobs(bossSlot);
        break;
    case EnemyKind::RingBoss:
        LayOutRingLinks(bossSlot);
        break;
    case EnemyKind::CircleBoss:
        LayOutCircleGuards(bossSlot);
        break;
    case EnemyKind::SprayBoss:
        LayOutSprayLinks(bossSlot);
        break;
    default:
        break;
    }
}

void ClearWave()
{
    for (Enemy& e : enemies) {
        e.active = 0;
        e.pending = 0;
        e.hp = 0.0f;
        e.maxHp = 0.0f;
    }
}

// The rows of an open wave file, row i into slot i. shown is the file's name for
// the messages.
void ReadRows(FILE* file, int32_t rowCount, const char* shown)
{
    // A count of 0 or less reads no row; a count past the rows present stops at
    // the first row that does not parse instead of failing on for every one.
    for (int32_t i = 0; i < rowCount && i < kEnemySlots; ++i) {
        WaveRow row{};
        const int status = ReadWaveRow(file, &row);
        if (status == WaveRowStatus::NotParsed) {
            if (std::ferror(file) == 0) {
                std::fprintf(stderr, "%s: row %d is missing or does not parse; the wave has %d of its %d rows\n",
                             shown, static_cast<int>(i), static_cast<int>(i), static_cast<int>(rowCount));
            }
            return;
        }
        if (status == WaveRowStatus::UnknownKind) {
            std::fprintf(stderr, "%s: row %d: %d is no enemy kind; its slot stays empty\n", shown,
                         static_cast<int>(i), static_cast<int>(row.kind));
            continue;
        }
        if (status == WaveRowStatus::NotFinite) {
            std::fprintf(stderr, "%s: row %d: the position is not a finite number; its slot stays empty\n", shown,
                         static_cast<int>(i));
            continue;
        }
        SetUpRow(i, row);
        if (IsBossKind(row.kind)) {
            LayOutChildren(i);
            childCursor += kChildBlock;
        }
    }
}

// A wave that cannot be read is no empty wave: a run over missing files would
// end in seconds and keep its time as the best. The run ends here instead.
void AbandonRun(const char* shown)
{
    char text[200];
    std::snprintf(text, sizeof text, "The wave file %s is missing or cannot be read.", shown);
    std::fprintf(stderr, "ERROR: %s\n", text);
    std::fflush(stderr);
    Win::MessageBox(Luna::GetWindowHandle(), text, "ERROR", MB_ICONERROR);
    ClearWave();
    ReturnToTitle();
}

}  // namespace

bool LoadWave()
{
    waveLoadRequest = 0;
    // The stage music starts before the file is read; a musicChoice outside 0..2
    // names no track, so the track last started plays again.
    if (wave == 0) PlayMusic(StageMusicTrack(musicChoice));
    ClearWave();

    char path[100];
    std::snprintf(path, sizeof path, ".\\stage\\stage_sta%d.vsx", static_cast<int>(wave));
    // The messages name the file as it lies in the program folder.
    char native[128];
    if (!LunaPath::ToNative(path, native, sizeof native)) std::snprintf(native, sizeof native, "%s", path);
    const char* shown = std::strncmp(native, "./", 2) == 0 ? native + 2 : native;

    FILE* file = LunaPath::Open(path, "r");
    if (file == nullptr) {
        AbandonRun(shown);
        return false;
    }
    childCursor = kFirstChildSlot;
    int32_t rowCount = 0;
    bool readable = ReadWaveCount(file, &rowCount);
    if (readable) ReadRows(file, rowCount, shown);
    readable = readable && std::ferror(file) == 0;
    std::fclose(file);
    if (!readable) {
        AbandonRun(shown);
        return false;
    }

    if (wave == 0) SetUpNewGame();
    return true;
}

bool SetUpChild(int slot, int bossSlot, bool startAtRest)
{
    if (slot < 0 || slot >= kEnemySlots || bossSlot < 0 || bossSlot >= kEnemySlots) return false;
    const Enemy& boss = enemies[bossSlot];
    Enemy& child = enemies[slot];
    child.active = 0;
    child.pending = 1;
    child.appearTimer = 0;
    child.age = 0;
    child.alpha = 0;
    child.dying = 0;
    child.isChild = 1;
    child.kind = boss.kind + 1;
    // The children appear in the same frame as their boss.
    child.appearDelay = boss.appearDelay;
    child.size = 16.0f;
    child.heading = 0.0f;
    child.isRingHead = 0;
    if (startAtRest) {
        child.vx = 0.0f;
        child.vy = 0.0f;
    } else {
        child.vx = static_cast<float>(GameRand() % 20 - 10);
        child.vy = static_cast<float>(GameRand() % 20 - 10);
    }
    return true;
}
