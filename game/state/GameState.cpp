// Definitions of the game's tables and state words; see GameState.h.
#include "game/state/GameState.h"

#include <cstring>

// Gives the game's shared tables and state words their single storage, which the front end, play
// and run code read and write directly. None has an initializer, so static storage makes them zero
// before any code runs, and ResetGameState brings that same state back within a running process.
// Pressed turns the shared input pairs into single-frame presses.
Enemy enemies[kEnemySlots];
EnemyShot enemyShots[kEnemyShotSlots];
LifeOrb lifeOrbs[kLifeOrbSlots];
Particle particles[kParticleSlots];
Bomb bombs[kBombSlots];
MeshRipple titleRipples[kTitleRippleSlots];
BodySegment playerBody[kBodySegments];
Mesh gameMesh;
Mesh titleMesh;
char musicPaths[MusicTrack::Count][kPathSize];
int32_t bestTimes[kTimeSlots];
int32_t runTimes[kTimeSlots];

InputState input;
KeyMap keyMap;

int32_t scene;
int32_t titlePhase;
int32_t frontEndFrames;
int32_t logoAlpha;
int32_t noticeAlpha;
int32_t titleAlpha;
int32_t menuAlpha;
int32_t titleCursor;
int32_t optionsCursor;
int32_t keyConfigOpen;
int32_t keyConfigStep;
int32_t keyConfigDelay;
int32_t musicSelectOpen;
int32_t musicSelectCursor;
int32_t musicChoice;
int32_t waveLoadRequest;
int32_t childCursor;
int32_t wave;
int32_t stage;
int32_t stageFrames;
int32_t gameFrames;
int32_t lives;
int32_t lifeGauge;
int32_t spawnFrames;
int32_t playerDead;
int32_t deathTimer;
int32_t gameOver;
int32_t gameOverTimer;
int32_t paused;
int32_t pauseCursor;
int32_t pausePanelSize;
int32_t pausePanelAlpha;
int32_t finalWaveCleared;
int32_t clearTimer;
int32_t endingStep;
int32_t endingAlpha;
int32_t endingTimer;
float cameraX;
float cameraY;
int32_t particleCursor;
int32_t frameSkipCounter;
int32_t screenshotRequest;
int32_t screenshotCount;

HMODULE ayameModule;
AyameInstance* currentMusic;
char currentMusicPath[kPathSize];

LTEXTURE imgSystemGraphic, imgSystemGraphic2, imgSword, imgNuvelta, imgEnemy, imgEffect, imgWaku,
    imgGameOptions, imgEnding1, imgEnding2, imgCredits, imgZulogo, imgStaticBg;

LSOUND sndBosu33, sndPower35, sndPower36, sndPower39, sndPuu54, sndPush13, sndPuu21, sndPi29,
    sndPyoro36, sndPuu39, sndPower23, sndShoot05, sndPuu71b, sndDon20, sndDon19, sndPyoro21,
    sndPyoro67, sndPyoro29, sndPuu05;

// The random sequence and its draw count live elsewhere and survive this call, so a repeatable
// test must also call SeedGameRand.
void ResetGameState()
{
    // Clearing bytes is valid only while the records stay plain aggregates, and sizeof covers a
    // whole table only because each name is an array, not a pointer.
    std::memset(enemies, 0, sizeof enemies);
    std::memset(enemyShots, 0, sizeof enemyShots);
    std::memset(lifeOrbs, 0, sizeof lifeOrbs);
    std::memset(particles, 0, sizeof particles);
    std::memset(bombs, 0, sizeof bombs);
    std::memset(titleRipples, 0, sizeof titleRipples);
    std::memset(playerBody, 0, sizeof playerBody);
    // Zero puts all 60 * 45 = 2700 nodes at the origin, not on the grid; SetUpNewGame calls
    // ResetMesh before play uses them.
    std::memset(&gameMesh, 0, sizeof gameMesh);
    std::memset(&titleMesh, 0, sizeof titleMesh);
    std::memset(musicPaths, 0, sizeof musicPaths);
    // With both time tables at zero, SaveBestTimes finds 0 < 0 false and writes nothing;
    // LoadBestTimes must fill this table before a run can set a record.
    std::memset(bestTimes, 0, sizeof bestTimes);
    std::memset(runTimes, 0, sizeof runTimes);
    options = Options{};
    input = InputState{};
    keyMap = KeyMap{};

    // Zero is a meaningful start here: Scene::FrontEnd and TitlePhase::LogoFadeIn.
    scene = titlePhase = frontEndFrames = 0;
    logoAlpha = noticeAlpha = titleAlpha = menuAlpha = 0;
    titleCursor = optionsCursor = 0;
    keyConfigOpen = keyConfigStep = keyConfigDelay = 0;
    musicSelectOpen = musicSelectCursor = musicChoice = 0;
    waveLoadRequest = wave = stage = stageFrames = gameFrames = 0;
    childCursor = 0;
    lives = lifeGauge = spawnFrames = 0;
    playerDead = deathTimer = gameOver = gameOverTimer = 0;
    paused = pauseCursor = pausePanelSize = pausePanelAlpha = 0;
    finalWaveCleared = clearTimer = 0;
    endingStep = endingAlpha = endingTimer = 0;
    cameraX = cameraY = 0.0f;
    // Zero keeps the cursor's rule, since no slot lies below it.
    particleCursor = 0;
    frameSkipCounter = screenshotRequest = screenshotCount = 0;
    quitting = 0;

    // The library handles are not owned here: the audio code and the game
    // library release what they hold; a reset only forgets them.
    ayameModule = nullptr;
    currentMusic = nullptr;
    std::memset(currentMusicPath, 0, sizeof currentMusicPath);

    imgSystemGraphic = imgSystemGraphic2 = imgSword = imgNuvelta = imgEnemy = imgEffect = nullptr;
    imgWaku = imgGameOptions = imgEnding1 = imgEnding2 = imgCredits = imgZulogo = nullptr;
    imgStaticBg = nullptr;
    sndBosu33 = sndPower35 = sndPower36 = sndPower39 = sndPuu54 = sndPush13 = sndPuu21 = nullptr;
    sndPi29 = sndPyoro36 = sndPuu39 = sndPower23 = sndShoot05 = sndPuu71b = sndDon20 = nullptr;
    sndDon19 = sndPyoro21 = sndPyoro67 = sndPyoro29 = sndPuu05 = nullptr;
}

// A held signal reads now/before as 1/0, then 1/1, so only its first frame returns true. The index
// is not checked: signal must be a valid InputSignal value.
bool Pressed(int signal)
{
    return input.pair[signal].now == 1 && input.pair[signal].before == 0;
}
