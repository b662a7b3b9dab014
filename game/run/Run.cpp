// Starting a run from the title menu, with the best times read from the time file.
#include "game/run/Run.h"

#include <cstdio>

#include "game/DataFile.h"
#include "game/audio/Audio.h"
#include "game/state/GameState.h"
#include "luna/Path.h"

void StartNewGame()
{
    // The title music ends here; wave 0's load, in this same iteration, starts the
    // stage music.
    StopMusic();

    scene = Scene::Play;
    waveLoadRequest = 1;
    wave = 0;
    stageFrames = 0;
    stage = 0;
    gameFrames = 0;
    finalWaveCleared = 0;

    BodySegment& head = playerBody[0];
    head.x = 320.0f;
    head.y = 240.0f;
    head.vx = 0.0f;
    head.vy = 0.0f;

    LoadBestTimes();
    for (int32_t& time : runTimes) time = 0;

    lives = 20;
    lifeGauge = 0;
    playerDead = 0;
    deathTimer = 0;
    gameOver = 0;
    gameOverTimer = 0;
}

void LoadBestTimes()
{
    for (int entry = 0; entry < 8; ++entry) bestTimes[entry] = 12000;
    bestTimes[8] = 96000;
    FILE* file = LunaPath::Open(".\\data\\time.vsx", "r");
    if (!file) return;
    for (int32_t& time : bestTimes) ReadLongField(file, "%ld\n", &time);
    std::fclose(file);
}
