// libFuzzer target for a wave in play: any bytes as a wave file, loaded by
// LoadWave (slot plan, boss children by family) and played for 300 frames of the
// enemy frame (every kind's step, boss children included), the enemy shots and
// the mesh-damage pass, with no drawing, no sound and no mesh step. From frame
// 200 every enemy in play that is not a boss child is worn below zero hit points,
// so bosses die and their chains break up link by link.
// What must hold: nothing is read or written outside a table (the sanitizers),
// a slot that waits to appear holds a kind of the game, and an enemy in play
// stays at a finite place inside the walls.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/enemies/Enemies.h"
#include "game/enemies/EnemyKinds.h"
#include "game/mesh/MeshDamage.h"
#include "game/run/StageLoader.h"
#include "game/shots/EnemyShots.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/LunaTest.h"

namespace {

constexpr int kWave = 5;  // any wave but 0, which would also start the music and a new game
constexpr char kWaveFile[] = ".\\stage\\stage_sta5.vsx";
constexpr int kFrames = 300;
constexpr int kWearDownFrom = 200;

void Swallow(const char*, const char*) {}

// Says what broke (seen when the finding is run again by itself) and stops.
[[noreturn]] void Broken(const char* what, int frame, int slot)
{
    const Enemy& e = enemies[slot];
    std::fprintf(stderr, "frame %d, slot %d: %s (kind %d, child %d, x %g, y %g, vx %g, vy %g)\n", frame, slot, what,
                 static_cast<int>(e.kind), static_cast<int>(e.isChild), static_cast<double>(e.x),
                 static_cast<double>(e.y), static_cast<double>(e.vx), static_cast<double>(e.vy));
    __builtin_trap();
}

void CheckPlaces(int frame)
{
    for (int slot = 0; slot < kEnemySlots; ++slot) {
        const Enemy& e = enemies[slot];
        if (e.pending == 1 && e.active == 0 && FindEnemyKind(e.kind) == nullptr) Broken("no kind", frame, slot);
        if (e.active != 1) continue;
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) Broken("not a finite place", frame, slot);
        if (e.x < 16.0f || e.x > 624.0f || e.y < 16.0f || e.y > 464.0f) Broken("outside the walls", frame, slot);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A wave that cannot be read ends the run with a box: taken here, never shown.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LunaTest::SetMessageBoxHook(Swallow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetGameState();
    options.soundOff = 1;
    options.musicOff = 1;
    SeedGameRand(1);
    scene = Scene::Play;
    wave = kWave;
    waveLoadRequest = 1;
    for (BodySegment& segment : playerBody) segment = BodySegment{320.0f, 240.0f, 0.0f, 0.0f, 0.0f};

    LunaTest::ServeFileFromMemory(kWaveFile, data, size);
    if (!LoadWave()) return 0;
    // A block of 50 for every boss row, also past the table (those children are not made).
    if (childCursor < 100 || (childCursor - 100) % 50 != 0) __builtin_trap();
    CheckPlaces(-1);

    for (int frame = 0; frame < kFrames; ++frame) {
        UpdateEnemies();
        UpdateEnemyShots();
        ApplyMeshDamage();
        ++gameFrames;
        CheckPlaces(frame);
        if (frame >= kWearDownFrom) {
            for (Enemy& e : enemies)
                if (e.active == 1 && e.isChild == 0) e.hp = -1.0f;
        }
    }
    return 0;
}
