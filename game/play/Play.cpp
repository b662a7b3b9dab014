// The play scene. UpdatePlay is the frame of play as one list of calls in the
// game's fixed order; DrawGame paints the scene back to front under the frame
// overlay.
#include "game/play/Play.h"

#include "game/draw/Draw.h"
#include "game/effects/LifeOrbs.h"
#include "game/effects/Particles.h"
#include "game/enemies/Enemies.h"
#include "game/shots/EnemyShots.h"
#include "game/hud/Hud.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/MeshDamage.h"
#include "game/mesh/MeshDraw.h"
#include "game/player/Bombs.h"
#include "game/player/Contacts.h"
#include "game/player/Pause.h"
#include "game/player/Player.h"
#include "game/run/Run.h"
#include "game/run/StageLoader.h"
#include "game/state/GameState.h"

void UpdatePlay()
{
    // The pause update alone runs while paused.
    if (paused == 1) {
        UpdatePause();
        return;
    }

    // A wave file that cannot be read ends the run on the title: nothing more of play.
    if (waveLoadRequest == 1 && !LoadWave()) return;

    // Pause entry: the rest of this update still runs.
    const InputPair& pause = input.pair[InputSignal::ActionC];
    if (pause.now == 1 && pause.before == 0 && stageFrames > 20 && playerDead == 0) paused = 1;

    pausePanelSize = pausePanelSize - 5 < 0 ? 0 : pausePanelSize - 5;

    // One test covers steering, contacts and throws: a player killed by a contact
    // in this frame still throws a bomb pressed in this frame.
    if (playerDead == 0) {
        spawnFrames += 1;
        UpdatePlayer();
        CheckPlayerHits();
        ThrowBomb();
    }
    UpdatePlayerDeath();

    UpdateBombs();
    UpdateEnemies();
    UpdateLifeOrbs();
    UpdateEnemyShots();
    UpdateParticles();
    UpdateGameMesh();
    ApplyMeshDamage();
    AdvanceWave();
    UpdateStageTimer();
}

void DrawGame()
{
    // The view follows the head by a fifth of its distance from the screen centre.
    cameraX = (playerBody[0].x - 320.0f) / 5.0f;
    cameraY = (playerBody[0].y - 240.0f) / 5.0f;

    DrawGameBackground();
    if (playerDead == 0) DrawPlayer();
    DrawEnemies();
    DrawEnemyShots();
    DrawLifeOrbs();
    DrawBombs();
    DrawParticles();
    DrawFrameOverlay(0x80FFFFFFu);
    DrawHud();
    if (stageFrames < 256) DrawStagePlate();
    if (gameOver == 1) DrawGameOverPlate();
    if (paused == 1) DrawPausePanel();
}

