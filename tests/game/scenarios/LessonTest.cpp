// The lesson of the first wave, through the real loop: the weapon works as the
// README teaches it (a Blast and a Lure going off together crush a Wanderer; a lone
// Blast barely hurts it, a lone Lure and the creature's body not at all; where the
// bombs go off), and a player who knows only that clears the shipped wave 0 within
// a minute without losing a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace {

constexpr int kStart = 810;  // Z on the menu's second frame starts the game
constexpr float kPi = 3.14159265f;

// A wave 0 of one Wanderer at (x, y) after `delay` frames, in slot 0, and a second
// row that never appears, so the wave outlasts the Wanderer.
std::string OneWanderer(int delay, float x, float y)
{
    return "2,\n0," + std::to_string(delay) + "," + std::to_string(x) + "," + std::to_string(y) +
           ",\n0,1000000,600.0,400.0,\n";
}

// A play of `frames` frames from Start, keys given in play frames (frame 0 is the
// one in which Start was chosen).
Scenario Play(int frames, const std::vector<ScenarioKey>& keys)
{
    Scenario s;
    s.name = "lesson";
    s.frames = kStart + frames;
    s.checksums = false;
    s.keys = {{DIK_Z, kStart, kStart + 1}};
    for (const ScenarioKey& k : keys) s.keys.push_back({k.dikCode, kStart + k.from, kStart + k.to});
    return s;
}

// Holds the arrow keys of the one of eight directions nearest to angle a.
void Steer(float a)
{
    const int sector = static_cast<int>(std::floor((a + kPi / 8) / (kPi / 4))) & 7;  // 0 right, 2 down
    if (sector == 7 || sector <= 1) LunaTest::SetKey(DIK_RIGHT, true);
    if (sector >= 1 && sector <= 3) LunaTest::SetKey(DIK_DOWN, true);
    if (sector >= 3 && sector <= 5) LunaTest::SetKey(DIK_LEFT, true);
    if (sector >= 5 && sector <= 7) LunaTest::SetKey(DIK_UP, true);
}

// A player who knows what the README says and nothing more: it turns toward the
// nearest enemy on the screen, and once it faces it from 100 to 150 pixels presses
// Z, then X `gap` frames later; it steers straight back for half a second and waits
// for the bombs to go off before the next pair. Nearer than 100 pixels it backs off.
class Newcomer {
public:
    explicit Newcomer(int gap) : gap_(gap) {}
    int Pairs() const { return pairs_; }

    // Before a frame: holds this frame's keys.
    void Act()
    {
        if (scene != Scene::Play || playerDead == 1) return;
        ++timer_;
        if (phase_ == Phase::Threw) {
            if (timer_ >= gap_) {
                LunaTest::SetKey(DIK_X, true);
                Enter(Phase::Back);
            }
            return;
        }
        const BodySegment& head = playerBody[0];
        const Enemy* target = nullptr;
        float distance = 0.0f;
        for (const Enemy& e : enemies) {
            if (e.active != 1) continue;
            const float d = std::hypot(e.x - head.x, e.y - head.y);
            if (target == nullptr || d < distance) {
                target = &e;
                distance = d;
            }
        }
        if (target == nullptr) return;
        const float toward = std::atan2(target->y - head.y, target->x - head.x);
        switch (phase_) {
        case Phase::Back:
            if (timer_ <= 30) Steer(toward + kPi);
            else Enter(Phase::Wait);
            return;
        case Phase::Wait:
            if (timer_ > 170) Enter(Phase::Aim);
            return;
        default:
            break;
        }
        if (distance < 100.0f) {
            Steer(toward + kPi);
            return;
        }
        Steer(toward);
        const bool facing = std::fabs(std::remainder(head.angle - toward, 2 * kPi)) < 0.35f;
        if (facing && distance < 150.0f) {
            LunaTest::SetKey(DIK_Z, true);
            ++pairs_;
            if (gap_ == 0) {
                LunaTest::SetKey(DIK_X, true);
                Enter(Phase::Back);
            } else {
                Enter(Phase::Threw);
            }
        }
    }

private:
    enum class Phase { Aim, Threw, Back, Wait };
    void Enter(Phase phase)
    {
        phase_ = phase;
        timer_ = 0;
    }
    int gap_;
    Phase phase_ = Phase::Aim;
    int timer_ = 0;
    int pairs_ = 0;
};

// What became of the Wanderer of a one-enemy wave after a scripted throw.
struct Outcome {
    float damage = 0.0f;   // hit points lost, over the whole play
    int crushedAt = -1;    // play frame in which it was marked dying
    int blastAt = -1;      // play frame in which the first Blast went off
};

Outcome Throw(const std::string& wave, const std::vector<ScenarioKey>& keys)
{
    Scenario s = Play(320, keys);
    s.files = {{"stage/stage_sta0.vsx", wave}};
    Outcome out;
    float lowest = 3000.0f;
    s.afterFrame = [&](int frame) {
        if (frame < kStart) return;
        const Enemy& e = enemies[0];
        if (e.active == 1) lowest = std::min(lowest, e.hp);
        if (e.active == 1 && e.dying == 1 && out.crushedAt < 0) out.crushedAt = frame - kStart;
        for (const Bomb& b : bombs)
            if (b.active == 1 && b.kind == BombKind::Blast && b.state == 1 && out.blastAt < 0) out.blastAt = frame - kStart;
    };
    RunScenario(s);
    out.damage = 3000.0f - lowest;
    return out;
}

TEST(Lesson, APairCrushesAWandererAndNothingElseDoes)
{
    // Facing right from the start (Right held for 11 frames), the throws in frames
    // 20 onward at a Wanderer 120 pixels ahead; "back" is Left held from the frame
    // after the last throw to frame 60.
    const std::string wave = OneWanderer(0, 440.0f, 240.0f);
    const ScenarioKey face{DIK_RIGHT, 10, 21};
    struct Case {
        const char* name;
        std::vector<ScenarioKey> keys;
        bool crushed;
        float leastDamage, mostDamage;
    };
    const Case cases[] = {
        {"a pair, then straight back", {face, {DIK_Z, 20, 21}, {DIK_X, 21, 22}, {DIK_LEFT, 22, 60}}, true, 3000, 1e9f},
        {"X six frames after Z, then back", {face, {DIK_Z, 20, 21}, {DIK_X, 26, 27}, {DIK_LEFT, 27, 60}}, true, 3000, 1e9f},
        // Steering back drags a lone Blast short of the enemy: aside, it lands on it.
        {"a lone Blast, then aside", {face, {DIK_Z, 20, 21}, {DIK_DOWN, 22, 60}}, false, 1, 1000},
        {"a lone Lure, then back", {face, {DIK_X, 21, 22}, {DIK_LEFT, 22, 60}}, false, 0, 0},
        // The head glides on into its bombs: its body holds the mesh they push.
        {"a pair, gliding after it", {face, {DIK_Z, 20, 21}, {DIK_X, 21, 22}}, false, 1000, 2999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Throw(wave, c.keys);
        if (c.crushed) {
            ASSERT_GE(out.blastAt, 0);
            // Crushed by the pair itself: in the few frames after it went off.
            EXPECT_GE(out.crushedAt, out.blastAt);
            EXPECT_LE(out.crushedAt, out.blastAt + 12);
        } else {
            EXPECT_EQ(out.crushedAt, -1);
            EXPECT_GE(out.damage, c.leastDamage);
            EXPECT_LE(out.damage, c.mostDamage);
        }
    }
}

TEST(Lesson, TheCreaturesBodyAloneNeverHurts)
{
    // The head circles a Wanderer about 40 pixels out for ten seconds, from the end
    // of its fade-in: the body drags the mesh all round it.
    Scenario s = Play(900, {});
    s.files = {{"stage/stage_sta0.vsx", OneWanderer(0, 420.0f, 240.0f)}};
    float hp = -1.0f, nearest = 1e9f;
    s.beforeFrame = [](int frame) {
        if (frame <= kStart + 1) return;
        const Enemy& e = enemies[0];
        const BodySegment& head = playerBody[0];
        const float d = std::hypot(head.x - e.x, head.y - e.y);
        const float around = std::atan2(head.y - e.y, head.x - e.x);
        if (d > 100.0f) Steer(around + kPi);
        else Steer(around + kPi / 2 + std::clamp((d - 40.0f) / 20.0f, -1.0f, 1.0f) * 0.8f);
    };
    s.afterFrame = [&](int frame) {
        if (frame < kStart + 300 || enemies[0].active != 1) return;
        if (hp < 0.0f) hp = enemies[0].hp;
        nearest = std::min(nearest, std::hypot(playerBody[0].x - enemies[0].x, playerBody[0].y - enemies[0].y));
        EXPECT_EQ(enemies[0].hp, hp) << "play frame " << frame - kStart;
        ASSERT_EQ(playerDead, 0);
    };
    RunScenario(s);
    EXPECT_EQ(hp, 3000.0f);
    // It did circle close: within reach of the body's drag.
    EXPECT_LT(nearest, 60.0f);
}

TEST(Lesson, BombsGoOffAheadOfTheHead)
{
    // Into open mesh (wave 0's one enemy never appears), facing right, the steering
    // released at the throw.
    const std::string held = "1,\n0,1000000,600.0,400.0,\n";
    struct Case {
        int key;
        int kind;
        float nearest, farthest;
    };
    for (const Case& c : {Case{DIK_Z, BombKind::Blast, 120.0f, 160.0f}, Case{DIK_X, BombKind::Lure, 80.0f, 120.0f}}) {
        SCOPED_TRACE(c.kind);
        Scenario s = Play(240, {{DIK_RIGHT, 10, 20}, {c.key, 20, 21}});
        s.files = {{"stage/stage_sta0.vsx", held}};
        float throwX = 0.0f, throwY = 0.0f, distance = -1.0f;
        s.afterFrame = [&](int frame) {
            if (frame == kStart + 20) {
                throwX = playerBody[0].x;
                throwY = playerBody[0].y;
            }
            for (const Bomb& b : bombs)
                if (b.active == 1 && b.kind == c.kind && b.state == 1) distance = std::hypot(b.x - throwX, b.y - throwY);
        };
        RunScenario(s);
        EXPECT_GE(distance, c.nearest);
        EXPECT_LE(distance, c.farthest);
    }
}

TEST(Lesson, ANewcomerClearsWaveZeroWithinAMinute)
{
    // The shipped waves; Z then X one frame apart, or six as a slower hand does.
    for (int gap : {1, 6}) {
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE("gap " + std::to_string(gap) + ", seed " + std::to_string(seed));
            Scenario s = Play(3600, {});
            s.seed = seed;
            Newcomer player(gap);
            int cleared = -1;
            bool died = false;
            s.beforeFrame = [&](int frame) {
                if (frame > kStart && cleared < 0) player.Act();
            };
            s.afterFrame = [&](int frame) {
                if (frame < kStart || cleared >= 0) return;
                died = died || playerDead == 1;
                if (wave != 0) cleared = frame - kStart;
            };
            RunScenario(s);
            EXPECT_GE(cleared, 0) << "wave 0 still running after a minute";
            EXPECT_FALSE(died);
            // A pair for each group at least: a single pair never clears it.
            EXPECT_GE(player.Pairs(), 4);
            std::printf("gap %d, seed %u: wave 0 cleared in %d frames with %d pairs\n", gap, seed, cleared, player.Pairs());
        }
    }
}

}  // namespace
