// The play scene. UpdatePlay is the frame of play as one list of calls in the
// game's fixed order; DrawGame paints the scene back to front under the frame
// overlay.
#include "game/play/Play.h"

#include "game/draw/Draw.h"
#include "game/effects/Particles.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/MeshDraw.h"
#include "game/player/Bombs.h"
#include "game/player/Player.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"

void UpdatePlay()
{
    if (paused == 1) return;  // the pause update alone runs while paused

    // The wave load: the first wave's request completes the game's set-up.
    if (waveLoadRequest == 1) {
        waveLoadRequest = 0;
        if (wave == 0) SetUpNewGame();
    }

    // Pause entry: the rest of this update still runs.
    const InputPair& pause = input.pair[InputSignal::ActionC];
    if (pause.now == 1 && pause.before == 0 && stageFrames > 20 && playerDead == 0) paused = 1;

    pausePanelSize = pausePanelSize - 5 < 0 ? 0 : pausePanelSize - 5;

    // One test covers steering, contacts and throws: a player killed by a contact
    // in this frame still throws a bomb pressed in this frame.
    if (playerDead == 0) {
        spawnFrames += 1;
        UpdatePlayer();
        ThrowBomb();
    }

    UpdateBombs();
    UpdateParticles();
    UpdateGameMesh();
    UpdateStageTimer();
}

void DrawGame()
{
    // The view follows the head by a fifth of its distance from the screen centre.
    cameraX = (playerBody[0].x - 320.0f) / 5.0f;
    cameraY = (playerBody[0].y - 240.0f) / 5.0f;

    DrawGameBackground();
    if (playerDead == 0) DrawPlayer();
    DrawBombs();
    DrawParticles();
    DrawFrameOverlay(0x80FFFFFFu);
}

