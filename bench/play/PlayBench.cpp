// Costs of one crowded play frame's logic, drawing left out: the game-mesh step
// with 300 enemies, 100 life orbs and 10 bombs, filed by position (the game's) and
// literal; the particle table with 4,000 particles and bursts into a nearly full
// table, by the game's free-slot cursor and by a plain first-free scan; and the
// whole play update with those bursts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/effects/Particles.h"
#include "game/mesh/GameMesh.h"
#include "game/mesh/Mesh.h"
#include "game/play/Play.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"

namespace {

// Everything a frame reads and writes, to put each measured frame back at the
// same start.
struct Snapshot {
    Mesh game, title;
    Enemy enemy[kEnemySlots];
    LifeOrb orb[kLifeOrbSlots];
    Bomb bomb[kBombSlots];
    MeshRipple ripple[kTitleRippleSlots];
    BodySegment body[kBodySegments];
    Particle particle[kParticleSlots];
    int32_t cursor;
    InputState in;
    int32_t frames, stageFramesNow, spawned;
};
Snapshot start;

void Save(Snapshot& s)
{
    s.game = gameMesh;
    s.title = titleMesh;
    std::memcpy(s.enemy, enemies, sizeof enemies);
    std::memcpy(s.orb, lifeOrbs, sizeof lifeOrbs);
    std::memcpy(s.bomb, bombs, sizeof bombs);
    std::memcpy(s.ripple, titleRipples, sizeof titleRipples);
    std::memcpy(s.body, playerBody, sizeof playerBody);
    std::memcpy(s.particle, particles, sizeof particles);
    s.cursor = particleCursor;
    s.in = input;
    s.frames = gameFrames;
    s.stageFramesNow = stageFrames;
    s.spawned = spawnFrames;
}

void Restore(const Snapshot& s)
{
    gameMesh = s.game;
    titleMesh = s.title;
    std::memcpy(enemies, s.enemy, sizeof enemies);
    std::memcpy(lifeOrbs, s.orb, sizeof lifeOrbs);
    std::memcpy(bombs, s.bomb, sizeof bombs);
    std::memcpy(titleRipples, s.ripple, sizeof titleRipples);
    std::memcpy(playerBody, s.body, sizeof playerBody);
    std::memcpy(particles, s.particle, sizeof particles);
    particleCursor = s.cursor;
    input = s.in;
    gameFrames = s.frames;
    stageFrames = s.stageFramesNow;
    spawnFrames = s.spawned;
}

// A crowded frame: 300 enemies in the field (mostly small, some larger, a pulsing
// CircleBoss and SprayBoss, a GiantBoss and pulling SpiralGuards), 100 orbs, 10
// bombs (one Blast about to explode), the creature steering right, a stirred
// mesh, and 4,000 particles of which 300 scattered slots are free and 300 more
// end their life in this frame.
void BuildCrowdedFrame()
{
    ResetGameState();
    ResetMesh();
    SeedGameRand(1);
    std::mt19937 rng(42);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    scene = Scene::Play;
    lives = 20;
    gameFrames = stageFrames = 500;
    for (int j = 0; j < kEnemySlots; ++j) {
        Enemy& e = enemies[j];
        e.active = 1;
        e.kind = EnemyKind::Wanderer;
        e.size = j % 5 == 0 ? 32.0f : 16.0f;
        e.x = uniform(16.0f, 624.0f);
        e.y = uniform(16.0f, 464.0f);
        e.vx = uniform(-3.0f, 3.0f);
        e.vy = uniform(-3.0f, 3.0f);
        e.age = 300;
    }
    enemies[0].kind = EnemyKind::CircleBoss;
    enemies[0].size = 64.0f;
    enemies[0].pulse = 1;
    enemies[1].kind = EnemyKind::SprayBoss;
    enemies[1].size = 64.0f;
    enemies[1].pulse = 1;
    enemies[2].kind = EnemyKind::GiantBoss;
    enemies[2].size = 192.0f;
    for (int j = 100; j < 120; ++j) enemies[j].kind = EnemyKind::SpiralGuard;
    for (LifeOrb& o : lifeOrbs) {
        o = LifeOrb{1, 1, uniform(16.0f, 624.0f), uniform(16.0f, 464.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f),
                    16.0f};
    }
    for (int i = 0; i < kBombSlots; ++i) {
        bombs[i] = Bomb{1, i % 2, i == 0 ? 199 : 20 + 15 * i, 0, uniform(40.0f, 600.0f), uniform(40.0f, 440.0f),
                        uniform(-8.0f, 8.0f), uniform(-8.0f, 8.0f)};
    }
    for (int i = 0; i < kBodySegments; ++i) {
        playerBody[i] = BodySegment{300.0f - 20.0f * i, 240.0f, 4.0f, 0.5f, 0.0f};
    }
    spawnFrames = 400;
    input.pair[InputSignal::Right] = InputPair{1, 1};
    // Stir the mesh so that no node is at rest.
    for (int step = 0; step < 20; ++step) UpdateGameMeshLiteral();
    for (Enemy& e : enemies) e.meshPressure = e.meshImpulseX = e.meshImpulseY = 0.0f;

    for (int slot = 0; slot < kParticleSlots; ++slot) {
        const float a = uniform(0.0f, 6.28f);
        particles[slot] = Particle{1, ParticleKind::Spark, static_cast<int>(rng() % 60), 0, 0, uniform(8.0f, 632.0f),
                                   uniform(8.0f, 472.0f), 3.0f * cosf(a), 3.0f * sinf(a), a, 100.0f, 0.0f};
    }
    int lowestFree = kParticleSlots;
    for (int n = 0; n < 300; ++n) {
        const int slot = static_cast<int>(rng() % kParticleSlots);
        particles[slot].active = 0;
        if (slot < lowestFree) lowestFree = slot;
    }
    for (int n = 0; n < 300; ++n) particles[rng() % kParticleSlots].age = 64;
    particleCursor = lowestFree;
    Save(start);
}

template <void (*Step)()>
void BM_GameMeshStep(benchmark::State& state)
{
    BuildCrowdedFrame();
    // The two steps agree bit for bit on this scene (the tests check many more).
    UpdateGameMeshLiteral();
    const Mesh literal = gameMesh;
    Restore(start);
    UpdateGameMesh();
    if (std::memcmp(&literal, &gameMesh, sizeof literal) != 0) state.SkipWithError("filed and literal steps differ");
    for (auto _ : state) {
        state.PauseTiming();
        Restore(start);
        state.ResumeTiming();
        Step();
        benchmark::DoNotOptimize(gameMesh.node[1000].vx);
    }
    state.counters["enemies"] = kEnemySlots;
    state.counters["orbs"] = kLifeOrbSlots;
    state.counters["bombs"] = kBombSlots;
}
BENCHMARK_TEMPLATE(BM_GameMeshStep, UpdateGameMesh)->Name("BM_GameMeshStep/filed")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GameMeshStep, UpdateGameMeshLiteral)
    ->Name("BM_GameMeshStep/literal")
    ->Unit(benchmark::kMicrosecond);

void BM_UpdateParticles4000(benchmark::State& state)
{
    BuildCrowdedFrame();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(start);
        state.ResumeTiming();
        UpdateParticles();
        benchmark::DoNotOptimize(particles[17].x);
    }
}
BENCHMARK(BM_UpdateParticles4000)->Unit(benchmark::kMicrosecond);

// The same burst as the game's, with a plain first-free scan from slot 0 for every
// particle: the reference the cursor is measured against.
void PlainSpawnBurst(int count, int kind, float x, float y, int speedDivisor, float ix, float iy)
{
    for (int i = 0; i < count; ++i) {
        int slot = 0;
        while (slot < kParticleSlots && particles[slot].active != 0) ++slot;
        if (slot == kParticleSlots) continue;
        Particle& p = particles[slot];
        p.active = 1;
        p.kind = kind;
        p.age = 0;
        p.alpha = 128.0f;
        p.x = x;
        p.y = y;
        const float speed = static_cast<float>(static_cast<float>(GameRand() % speedDivisor) / 10.0 + 3.0);
        const float direction =
            static_cast<float>(static_cast<double>(static_cast<float>(GameRand() % 360)) * 3.1415 / 180.0);
        p.angle = direction;
        p.vx = static_cast<float>(cosf(direction) * speed - ix / 20.0);
        p.vy = static_cast<float>(sinf(direction) * speed - iy / 20.0);
    }
}

// Five bursts of 100 sparks, as five enemies dying in one frame, into the table
// with its 300 scattered free slots: 300 made, 200 dropped.
template <void (*Burst)(int, int, float, float, int, float, float)>
void BM_BurstsIntoNearlyFullTable(benchmark::State& state)
{
    BuildCrowdedFrame();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(start);
        state.ResumeTiming();
        for (int b = 0; b < 5; ++b) Burst(100, ParticleKind::Spark, 100.0f + 80.0f * b, 200.0f, 100, 1.0f, -2.0f);
        benchmark::DoNotOptimize(particles[3999].vx);
    }
}
BENCHMARK_TEMPLATE(BM_BurstsIntoNearlyFullTable, SpawnBurst)
    ->Name("BM_BurstsIntoNearlyFullTable/cursor")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_BurstsIntoNearlyFullTable, PlainSpawnBurst)
    ->Name("BM_BurstsIntoNearlyFullTable/plain_scan")
    ->Unit(benchmark::kMicrosecond);

// The whole play update of the crowded frame (body, bombs with an explosion's 100
// rings, 4,000 particles, the filed mesh step, the stage timer), followed by the
// bursts that the enemy deaths and the mesh damage of such a frame make: five
// death bursts of 100 sparks and ten debris bursts of 10.
void BM_PlayFrameLogic(benchmark::State& state)
{
    BuildCrowdedFrame();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(start);
        state.ResumeTiming();
        UpdatePlay();
        for (int b = 0; b < 5; ++b) SpawnBurst(100, ParticleKind::Spark, 100.0f + 80.0f * b, 200.0f, 100, 1.0f, -2.0f);
        for (int b = 0; b < 10; ++b) SpawnBurst(10, ParticleKind::Debris, 50.0f * b, 300.0f, 50, 4.0f, 0.5f);
        benchmark::DoNotOptimize(gameMesh.node[1000].vx);
    }
}
BENCHMARK(BM_PlayFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
