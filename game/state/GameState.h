// Every table and state word of the game, defined once in GameState.cpp.
// All of it is zero at program start: every slot free, every word 0. Records are
// plain aggregates; a freed slot keeps its old field values until it is taken again.
#pragma once
#include <cstdint>

#include "luna/Luna.h"
#include "shell/Shell.h"

// ---------------------------------------------------------------------------
// Enumerations. Each value is stored in an int field or word.

namespace Scene {
constexpr int FrontEnd = 0;
constexpr int Play = 1;
constexpr int Ending = 2;
}  // namespace Scene

// Listed in running order; the notice phases carry their own numbers.
namespace TitlePhase {
constexpr int LogoFadeIn = 0;
constexpr int LogoHold = 1;
constexpr int LogoFadeOut = 2;
constexpr int NoticeFadeIn = 250;
constexpr int NoticeHold = 251;
constexpr int NoticeFadeOut = 252;
constexpr int TitleFadeIn = 3;
constexpr int Menu = 4;
}  // namespace TitlePhase

namespace TitleMenuItem {
constexpr int Start = 0;
constexpr int Options = 1;
constexpr int MusicSelect = 2;
constexpr int Exit = 3;
}  // namespace TitleMenuItem

namespace OptionsRow {
constexpr int Closed = 0;
constexpr int WindowMode = 1;
constexpr int SoundEffects = 2;
constexpr int Music = 3;
constexpr int FrameSkip = 4;
constexpr int Background = 5;
constexpr int KeyConfig = 6;
constexpr int Exit = 7;
}  // namespace OptionsRow

namespace PauseRow {
constexpr int Resume = 0;
constexpr int Quit = 1;
constexpr int ConfirmNo = 2;
constexpr int ConfirmYes = 3;
}  // namespace PauseRow

namespace ShotKind {
constexpr int Plain = 0;
constexpr int Drag = 1;
constexpr int Spiral = 2;
constexpr int Missile = 3;
}  // namespace ShotKind

namespace BombKind {
constexpr int Blast = 0;  // pushes the mesh
constexpr int Lure = 1;   // pulls the mesh
}  // namespace BombKind

namespace ParticleKind {
constexpr int Spark = 0;
constexpr int Ring = 1;
constexpr int Flake = 2;
constexpr int Debris = 3;
constexpr int Glint = 4;
constexpr int OrbPickup = 5;
constexpr int OrbShard = 6;
}  // namespace ParticleKind

namespace MusicTrack {
constexpr int Title = 0;
constexpr int StageA = 1;
constexpr int StageB = 2;
constexpr int StageC = 3;
constexpr int Boss = 4;
constexpr int LastBoss = 5;
constexpr int Ending = 6;
constexpr int Count = 7;
}  // namespace MusicTrack

namespace BlendType {
constexpr int Normal = LUNA_BLEND_NORMAL;
constexpr int Add = LUNA_BLEND_ADD;
constexpr int Mul = LUNA_BLEND_MUL;
}  // namespace BlendType

// Odd kinds 1 to 15 are bosses; the even kind one above each is the child that
// the stage loader creates behind a boss row of that kind.
namespace EnemyKind {
constexpr int Wanderer = 0;
constexpr int SnakeBoss = 1;
constexpr int SnakeLink = 2;
constexpr int ArmBoss = 3;
constexpr int ArmLink = 4;
constexpr int RingBoss = 5;
constexpr int RingLink = 6;
constexpr int CircleBoss = 7;
constexpr int CircleGuard = 8;
constexpr int SprayBoss = 9;
constexpr int SprayLink = 10;
constexpr int FormationBoss = 11;
constexpr int FormationLink = 12;
constexpr int SpiralBoss = 13;
constexpr int SpiralGuard = 14;
constexpr int GiantBoss = 15;
constexpr int MergeBlob = 16;
constexpr int Flocker = 20;
constexpr int ShyFlocker = 21;
constexpr int WobbleFlocker = 22;
constexpr int Sniper = 30;
constexpr int CrossShooter = 31;
constexpr int FanShooter = 32;
constexpr int Spinner = 40;
constexpr int Hopper = 41;
constexpr int ShootingWorm = 42;
constexpr int ChasingWorm = 43;
constexpr int CirclingWorm = 44;
}  // namespace EnemyKind

// ---------------------------------------------------------------------------
// Records.

struct Enemy {
    int32_t active;        // in play (appeared and not yet freed)
    int32_t pending;       // waiting out appearDelay
    int32_t kind;          // EnemyKind
    int32_t mode;          // sub-mode of RingLink (0, 1) and SprayLink (0, 1, 2)
    int32_t appearDelay;   // frames to wait before appearing
    int32_t appearTimer;   // frames waited so far while pending
    int32_t turnDir;       // 0 or 1 (SnakeBoss also 2); not set at load: kept from the slot's last enemy
    int32_t dying;         // killed by the mesh; the next update bursts it and frees the slot
    int32_t isChild;       // created behind a boss row
    int32_t leader;        // slot a chained child follows
    int32_t isRingHead;    // first member of each RingLink ring
    int32_t parent;        // slot of the boss a child belongs to
    int32_t age;           // frames since appearing
    int32_t alpha;         // 0 to 255
    int32_t pulse;         // 1 in the frames a boss pushes the mesh; not set at load
    int32_t mass;          // merge count of a MergeBlob (1 at load)
    float targetX, targetY;
    float homeX, homeY;    // second target (formation home point, merge centre)
    float x, y;
    float vx, vy;
    float heading;         // radians
    float meshPressure;    // gathered from the mesh this frame, cleared every frame
    float meshImpulseX, meshImpulseY;
    float phase;           // angle offset of an ArmLink around its leader, radians
    float hp;
    float maxHp;           // hit points at load (0 for children)
    float size;            // half-extent in pixels
};

struct EnemyShot {
    int32_t active;
    int32_t kind;   // ShotKind
    int32_t age;    // frames since firing
    int32_t alpha;  // 0 to 255
    float x, y, vx, vy;
    float heading;  // radians
};

struct LifeOrb {
    int32_t active;
    int32_t value;  // drops merged into the orb
    float x, y, vx, vy;
    float size;     // half-extent of the picture; 16 when dropped
};

struct Particle {
    int32_t active;
    int32_t kind;  // ParticleKind
    int32_t age;
    int32_t ringWidth, ringHeight;  // half-extents of a ring
    float x, y, vx, vy;
    float angle;  // radians
    float alpha;  // 0 to 255
    float size;   // half-extent of orb pieces
};

struct Bomb {
    int32_t active;
    int32_t kind;   // BombKind
    int32_t timer;  // frames since the throw
    int32_t state;  // 0 while the fuse runs, 1 when finished
    float x, y, vx, vy;
};

// The Bomb layout with life (remaining node visits) in the place of timer.
struct MeshRipple {
    int32_t active;
    int32_t kind;   // BombKind: 0 push, 1 pull
    int32_t life;
    int32_t state;  // always 1
    float x, y, vx, vy;
};

struct BodySegment {
    float x, y, vx, vy;
    float angle;  // drawing rotation, radians
};

struct MeshNode {
    float x, y, vx, vy;
};

constexpr int kMeshColumns = 60;
constexpr int kMeshRows = 45;

// Stored column after column: node (c, r) is node[c * 45 + r]. Columns 0 and 59
// and rows 0 and 44 are the fixed rim.
struct Mesh {
    MeshNode node[kMeshColumns * kMeshRows];
};

// Node (c, r): column c 0..59, row r 0..44.
inline MeshNode& NodeAt(Mesh& mesh, int c, int r)
{
    return mesh.node[c * kMeshRows + r];
}
inline const MeshNode& NodeAt(const Mesh& mesh, int c, int r)
{
    return mesh.node[c * kMeshRows + r];
}

// ---------------------------------------------------------------------------
// Tables. A new object takes the first slot whose active is 0, from slot 0 up;
// when none is free it is dropped.

constexpr int kEnemySlots = 300;       // wave rows from slot 0 in file order; boss children from 100, 50 a boss row
constexpr int kEnemyShotSlots = 200;
constexpr int kLifeOrbSlots = 100;
constexpr int kParticleSlots = 4000;
constexpr int kBombSlots = 10;
constexpr int kTitleRippleSlots = 10;  // the front end writes slots 0 and 1 directly
constexpr int kBodySegments = 5;       // segment 0 is the head
constexpr int kPathSize = 256;
constexpr int kTimeSlots = 9;          // stages 0 to 7, then the total

extern Enemy enemies[kEnemySlots];
extern EnemyShot enemyShots[kEnemyShotSlots];
extern LifeOrb lifeOrbs[kLifeOrbSlots];
extern Particle particles[kParticleSlots];
extern Bomb bombs[kBombSlots];
extern MeshRipple titleRipples[kTitleRippleSlots];
extern BodySegment playerBody[kBodySegments];
extern Mesh gameMesh;
extern Mesh titleMesh;
extern char musicPaths[MusicTrack::Count][kPathSize];  // indexed by MusicTrack
extern int32_t bestTimes[kTimeSlots];                  // tenths of a second
extern int32_t runTimes[kTimeSlots];

// ---------------------------------------------------------------------------
// State words.

extern InputState input;         // this frame's input
extern KeyMap keyMap;            // joystick buttons of actions A, B, C, 0 to 9 each

extern int32_t scene;            // Scene
extern int32_t titlePhase;       // TitlePhase
extern int32_t frontEndFrames;   // front-end frames since the last reset; at 0 the music file is read
extern int32_t logoAlpha;        // 0 to 255
extern int32_t noticeAlpha;      // 0 to 255
extern int32_t titleAlpha;       // 0 to 255
extern int32_t menuAlpha;        // 0 to 128
extern int32_t titleCursor;      // TitleMenuItem; kept across returns to the title
extern int32_t optionsCursor;    // OptionsRow; Closed = options screen closed
extern int32_t keyConfigOpen;    // 0, 1
extern int32_t keyConfigStep;    // 0 A, 1 B, 2 C, 3 waiting for the confirming press
extern int32_t keyConfigDelay;   // 0 to 20 frames during which the keyboard cancel is ignored
extern int32_t musicSelectOpen;  // 0, 1
extern int32_t musicSelectCursor;  // 0 to 2
extern int32_t musicChoice;      // 0 to 2: stage music MusicTrack::StageA + musicChoice
extern int32_t waveLoadRequest;  // 1 makes the next play update load `wave`
extern int32_t childCursor;      // first slot of the next boss row's children: 100 at each load, +50 a boss row
extern int32_t wave;             // 0 to 39
extern int32_t stage;            // 0 to 7
extern int32_t stageFrames;      // frames since the stage began
extern int32_t gameFrames;       // frames since the game began
extern int32_t lives;
extern int32_t lifeGauge;
extern int32_t spawnFrames;      // frames since the player (re)appeared
extern int32_t playerDead;       // 0, 1
extern int32_t deathTimer;       // 0 to 101
extern int32_t gameOver;         // 0, 1
extern int32_t gameOverTimer;    // 0 to 601
extern int32_t paused;           // 0, 1
extern int32_t pauseCursor;      // PauseRow
extern int32_t pausePanelSize;   // 0 to 220, half-height of the pause panel
extern int32_t pausePanelAlpha;  // 0 to 255
extern int32_t finalWaveCleared; // 0, 1
extern int32_t clearTimer;       // frames since the last wave was cleared
extern int32_t endingStep;       // 0 to 20
extern int32_t endingAlpha;      // 0 to 255
extern int32_t endingTimer;      // hold counter of an ending step
extern float cameraX;            // view offset subtracted from every world picture
extern float cameraY;
extern int32_t particleCursor;   // no slot below it is free (see game/effects/Particles)
extern int32_t frameSkipCounter; // loop iterations since the last drawn frame
extern int32_t screenshotRequest;  // 0, 1: wanted at the next drawn frame
extern int32_t screenshotCount;  // number of the next screenshot file

// The music library and the playing instance (see game/audio/).
struct AyameInstance;
extern HMODULE ayameModule;      // null when not loaded
extern AyameInstance* currentMusic;   // the instance started last, or null
extern char currentMusicPath[kPathSize];  // path of the track started last

// Images, created while loading and kept for the whole run.
extern LTEXTURE imgSystemGraphic, imgSystemGraphic2, imgSword, imgNuvelta, imgEnemy, imgEffect,
    imgWaku, imgGameOptions, imgEnding1, imgEnding2, imgCredits, imgZulogo, imgStaticBg;

// Sound effects, created while loading and kept for the whole run.
extern LSOUND sndBosu33, sndPower35, sndPower36, sndPower39, sndPuu54, sndPush13, sndPuu21,
    sndPi29, sndPyoro36, sndPuu39, sndPower23, sndShoot05, sndPuu71b, sndDon20, sndDon19,
    sndPyoro21, sndPyoro67, sndPyoro29, sndPuu05;

// A press of an input signal of this frame's input: held now (now 1), not in the
// last frame (before 0).
bool Pressed(int signal);

// Puts every table and state word back to its program-start value (all zero).
// For tests, which run many games in one process.
void ResetGameState();
