// Scripted play: a game started the way the title menu's Start starts one, with a
// seeded random sequence, then advanced frame by frame through the play update
// with a set of held signals; the test pictures and sounds as named handles.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "game/play/Play.h"
#include "game/run/Run.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace PlayScenario {

// Handles that draw and play nothing but carry their entry names into the game
// library's draw and sound logs. Made once per process.
inline void NameAssets()
{
    static const LTEXTURE system = LunaTexture::CreateFromPack("", "systemgraphic", 0, nullptr);
    static const LTEXTURE nuvelta = LunaTexture::CreateFromPack("", "nuvelta", 0, nullptr);
    static const LTEXTURE effect = LunaTexture::CreateFromPack("", "effect", 0, nullptr);
    static const LTEXTURE waku = LunaTexture::CreateFromPack("", "waku", 0, nullptr);
    static const LSOUND push13 = LunaSound::CreateFromPack("", "push13");
    static const LSOUND bosu33 = LunaSound::CreateFromPack("", "bosu33");
    static const LSOUND power35 = LunaSound::CreateFromPack("", "power35");
    imgSystemGraphic = system;
    imgNuvelta = nuvelta;
    imgEffect = effect;
    imgWaku = waku;
    sndPush13 = push13;
    sndBosu33 = bosu33;
    sndPower35 = power35;
}

// A program folder of the process's own, made the current directory once: its
// wave 0 holds a single enemy that never appears, so the wave, and with it the
// play scene, lasts as long as a test runs it. Removed when the process ends.
inline void EnterHeldWaveFolder()
{
    static std::filesystem::path folder;
    if (!folder.empty()) return;
    char pattern[] = "/tmp/vespra-play-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder = pattern;
    std::filesystem::create_directory(folder / "stage");
    std::ofstream(folder / "stage" / "stage_sta0.vsx") << "1,\n0,1000000,600.0,400.0,\n";
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(folder, ignored);
    });
}

// Everything back to program start, the random sequence seeded, the test handles
// named, and Start chosen: the next Frame loads wave 0 (one enemy that never
// appears) and completes the set-up.
inline void StartGame(unsigned seed = 1)
{
    EnterHeldWaveFolder();
    ResetGameState();
    SeedGameRand(seed);
    NameAssets();
    StartNewGame();
}

// Sets this frame's input: exactly the given signals held, each pair's before
// taking the previous frame's now.
inline void Hold(std::initializer_list<int> held)
{
    for (InputPair& pair : input.pair) {
        pair.before = pair.now;
        pair.now = 0;
    }
    for (int signal : held) input.pair[signal].now = 1;
}

// One play frame with the given signals held.
inline void Frame(std::initializer_list<int> held = {})
{
    Hold(held);
    UpdatePlay();
}

// n play frames with nothing held.
inline void Frames(int n)
{
    for (int i = 0; i < n; ++i) Frame();
}

}  // namespace PlayScenario
