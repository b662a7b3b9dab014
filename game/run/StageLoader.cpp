// Loading a wave: the slot plan (rows from slot 0, boss children in blocks of 50
// from slot 100), the set-up of each row by its kind's row of the kind table, and
// what a missing or broken wave file does to the run.
#include "game/run/StageLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/audio/Audio.h"
#include "game/enemies/EnemyKinds.h"
#include "game/run/Run.h"
#include "game/run/WaveFile.h"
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
            std::fprintf(stderr, "%s: row %d: %s is no enemy kind; its slot stays empty\n", shown,
                         static_cast<int>(i), row.kindText);
            continue;
        }
        if (status == WaveRowStatus::NotFinite) {
            std::fprintf(stderr, "%s: row %d: the position is not a finite number; its slot stays empty\n", shown,
                         static_cast<int>(i));
            continue;
        }
        if (status == WaveRowStatus::TooFar) {
            std::fprintf(stderr, "%s: row %d: the position lies more than %.0f pixels out; its slot stays empty\n",
                         shown, static_cast<int>(i), static_cast<double>(kFarthestPlace));
            continue;
        }
        SetUpRow(i, row);
        // A boss row's children, by its family's layout, from childCursor on;
        // the block is kept whatever the number of children.
        const EnemyKindInfo& info = *FindEnemyKind(row.kind);
        if (info.kindClass == KindClass::Boss) {
            if (info.layOut != nullptr) info.layOut(i);
            childCursor += kChildBlock;
        }
    }
}

// Why a wave file gives no wave.
enum class Unreadable { Missing, NoRowCount };

// A wave that cannot be read is no empty wave: a run over missing files would
// end in seconds and keep its time as the best. The run ends here instead.
void AbandonRun(const char* shown, Unreadable why)
{
    char text[200];
    if (why == Unreadable::NoRowCount) std::snprintf(text, sizeof text, "The wave file %s has no row count.", shown);
    else std::snprintf(text, sizeof text, "The wave file %s is missing or cannot be read.", shown);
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
        AbandonRun(shown, Unreadable::Missing);
        return false;
    }
    childCursor = kFirstChildSlot;
    int32_t rowCount = 0;
    const bool counted = ReadWaveCount(file, &rowCount);
    if (counted) ReadRows(file, rowCount, shown);
    // A read error is a file that cannot be read, whatever it held up to there.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || !counted) {
        AbandonRun(shown, failed ? Unreadable::Missing : Unreadable::NoRowCount);
        return false;
    }

    if (wave == 0) SetUpNewGame();
    return true;
}
