// Helper of the kill-during-save test: in the program folder given as its
// argument it saves the options, key, music and time files over and over, turn by turn
// with one of two sets of values, through the game's own savers. It writes one
// line to standard output once the first turn is saved, then runs until killed.
#include <unistd.h>

#include <cstdio>

#include "game/frontend/KeyConfig.h"
#include "game/frontend/MusicSelect.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"
#include "shell/Shell.h"

int main(int argc, char** argv)
{
    if (argc != 2 || chdir(argv[1]) != 0) return 2;
    ResetGameState();
    for (long turn = 0;; ++turn) {
        const bool second = turn % 2 != 0;
        options = second ? Options{0, 1, 1, 9, 0} : Options{1, 0, 0, 2, 1};
        keyMap = second ? KeyMap{{5, 6, 7}} : KeyMap{{0, 1, 2}};
        musicChoice = second ? 2 : 0;
        // A run faster than a best of 12000 a stage is always kept.
        for (int i = 0; i < 8; ++i) {
            bestTimes[i] = 12000;
            runTimes[i] = (i + 1) * (second ? 10 : 1);
        }
        runTimes[8] = second ? 360 : 36;
        SaveOptions();
        SaveKeyMap();
        SaveMusicChoice();
        SaveBestTimes();
        if (turn == 0) {
            std::puts("saving");
            std::fflush(stdout);
        }
    }
}
