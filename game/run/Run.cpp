// A run: its start from the title menu with the best times read from the time
// file, the set-up once the first wave is read, the waves and stages in order
// with their music, the stage timer, and the end with the best times kept.
#include "game/run/Run.h"

#include <cstdint>
#include <cstdio>

#include "shell/DataFile.h"
#include "game/audio/Audio.h"
#include "game/effects/Particles.h"
#include "game/mesh/Mesh.h"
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
    // Every run begins protected, not only the first after start-up.
    spawnFrames = 0;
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
    for (int entry = 0; entry < kTimeSlots; ++entry) {
        int32_t time = 0;
        if (ReadLongField(file, "%ld\n", &time) != 1) break;
        // A negative time has no digits to show: the entry stays unrecorded.
        if (time >= 0) bestTimes[entry] = time;
    }
    std::fclose(file);
}

void SetUpNewGame()
{
    ResetMesh();
    // The head keeps what StartNewGame gave it.
    for (int i = 1; i < kBodySegments; ++i) playerBody[i] = BodySegment{320.0f, 240.0f, 0.2f, -2.0f, playerBody[i].angle};
    for (LifeOrb& orb : lifeOrbs) {
        orb.active = 0;
        orb.value = 1;
        orb.size = 16.0f;
        orb.x = orb.y = orb.vx = orb.vy = 0.0f;
    }
    for (EnemyShot& shot : enemyShots) shot.active = 0;
    ClearParticles();
    for (Bomb& bomb : bombs) {
        bomb.active = 0;
        bomb.kind = 0;
        bomb.state = 0;
        bomb.x = bomb.y = bomb.vx = bomb.vy = 0.0f;
    }
}

namespace {

bool IsBossWave(int32_t w)
{
    return w == 3 || w == 9 || w == 13 || w == 18 || w == 26 || w == 29 || w == 31;
}

}  // namespace

void AdvanceWave()
{
    int remaining = 0;
    for (const Enemy& enemy : enemies) {
        if (enemy.active == 1 || enemy.pending == 1) remaining += 1;
    }
    if (remaining != 0) return;
    if (wave == 39) {
        FinishRun();
        return;
    }

    waveLoadRequest = 1;
    const int32_t finished = wave;
    wave += 1;
    // The next stage's music comes with the wave after a boss wave.
    if (IsBossWave(finished)) {
        stage += 1;
        stageFrames = 0;
        PlayMusic(StageMusicTrack(musicChoice));
    }
    if (IsBossWave(wave)) PlayMusic(MusicTrack::Boss);
    if (wave == 39) PlayMusic(MusicTrack::LastBoss);
}

void FinishRun()
{
    if (finalWaveCleared == 0) {
        finalWaveCleared = 1;
        clearTimer = 0;
        StopMusic();
    }
    clearTimer += 1;
    if (clearTimer <= 500) return;
    SaveBestTimes();
    PlayMusic(MusicTrack::Ending);
    scene = Scene::Ending;
    endingStep = 0;
}

void SaveBestTimes()
{
    // In 64 bits: the best times come from a file the player can edit.
    int64_t runTotal = 0;
    int64_t bestTotal = 0;
    for (int entry = 0; entry < 8; ++entry) {
        runTotal += runTimes[entry];
        bestTotal += bestTimes[entry];
    }
    if (!(runTotal < bestTotal)) return;

    char text[kTimeSlots * 24];
    size_t length = 0;
    for (int32_t time : runTimes) {
        const int n = std::snprintf(text + length, sizeof text - length, "%ld\r\n", static_cast<long>(time));
        if (n < 0 || static_cast<size_t>(n) >= sizeof text - length) return;
        length += static_cast<size_t>(n);
    }
    WriteDataFile(".\\data\\time.vsx", text, length);
}

void UpdateStageTimer()
{
    if (gameFrames % 6 == 0 && stage >= 0 && stage < 8) {
        int32_t& time = runTimes[stage];
        time = time < 12000 ? time + 1 : 12000;
    }
    int64_t total = 0;
    for (int entry = 0; entry < 8; ++entry) total += runTimes[entry];
    runTimes[8] = static_cast<int32_t>(total < INT32_MAX ? (total > INT32_MIN ? total : INT32_MIN) : INT32_MAX);
    // The counters stop at the top of their range rather than wrap.
    if (gameFrames < INT32_MAX) gameFrames += 1;
    if (stageFrames < INT32_MAX) stageFrames += 1;
}

void ReturnToTitle()
{
    scene = Scene::FrontEnd;
    titlePhase = TitlePhase::LogoFadeIn;
    frontEndFrames = 0;
    titleAlpha = 0;
    menuAlpha = 0;
    StopMusic();
}
