// A player for tests. Each frame it reads the game's tables as the last frame
// left them and holds keys as a player would: it steers the creature, throws a
// Blast and a Lure together where they will crush an enemy, drags the GiantBoss's
// blobs together with Lure bombs, and by the rules keeps clear of shots and
// contacts, backs off from a waiting Missile, and gets out of a crowd after
// coming back.
//
// Protected, it also keeps the player from ever being hit (the alive counter held
// inside the protection after a return), which proves that a wave can end;
// nothing in the game knows of it.
#pragma once
#include <cstdint>

struct Enemy;

namespace Autopilot {

// The keys of one frame.
struct Held {
    bool left = false, right = false, up = false, down = false;
    bool blast = false, lure = false;
};

class Pilot {
public:
    explicit Pilot(bool protectedPlay);

    // This frame's keys, from the game state as it stands before the frame.
    Held Decide();
    // Decide, then hold the keys through the game library's scripted input; while
    // protected, also keeps the player inside the protection. Call before each
    // frame's iteration (the scenario harness's beforeFrame).
    void PlayFrame();

    // What the pilot did so far.
    int pairsThrown() const { return pairs_; }
    int luresThrown() const { return lures_; }

private:
    struct Aim {
        bool valid = false;
        float x = 0, y = 0;   // where the bombs should go off
        float reach = 0;      // the distance ahead of the head to throw from
        bool lureOnly = false;
        int slot = -1;        // the enemy aimed at
    };
    struct Memory {
        int32_t age = -1;
        float meanX = 0, meanY = 0;  // a slow average of the enemy's position
        float lastX = 0, lastY = 0;  // where it was a frame ago
        float moveX = 0, moveY = 0;  // how far it moved in the last frame (links that
                                     // are placed, not moved, carry no velocity)
        float turn = 0, lastTurn = 0;  // a boss child's bearing about its boss and
        float spin = 0;                // how fast it turns (radians a frame)
        int claimedUntil = -1;       // a pair is on its way to it until this frame
    };

    void Remember();
    bool Target(int slot) const;
    void Predict(int slot, float horizon, float& px, float& py) const;
    void Ahead(int slot, int frames, float& px, float& py) const;
    Aim ChooseAim();
    bool BlobGoal(const Enemy& blob, const Enemy& boss, float& goalX, float& goalY) const;
    Aim BlobAim(int bossSlot);
    Aim AwayFromMissile() const;
    bool MissileSoon() const;
    int FreeBombSlots() const;
    float Danger(int option, int within = 100, float margin = 26.0f) const;
    float Risk(float x, float y) const;
    Aim SafePlace() const;
    Held Steer(const Aim& aim);

    bool protected_;
    int frame_ = 0;
    Memory memory_[300];
    int aimSlot_ = -1;   // the enemy (or blob) aimed at, and since when
    int aimSince_ = 0;
    bool goingOut_ = false;
    float outX_ = 0, outY_ = 0;
    bool releasedThrow_ = true;
    int lastThrow_ = -1000;
    int pairs_ = 0, lures_ = 0;
    int giant_ = -1;  // the GiantBoss's slot while it is in play
};

}  // namespace Autopilot
