// A fixture for the boss-family tests: enemies put in play by hand, the shots
// made and sounds played since the last look, and a wave file loaded through the
// stage loader from the play fixture's scratch folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/run/StageLoader.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

// The first seed from 1 whose draws, as the predicate makes them from a fresh
// sequence, satisfy it; the sequence is then seeded with it again.
inline unsigned SeedWhere(const std::function<bool()>& drawsMatch)
{
    for (unsigned seed = 1;; ++seed) {
        SeedGameRand(seed);
        if (drawsMatch()) {
            SeedGameRand(seed);
            return seed;
        }
    }
}

// The n-th draw (from 0) of the sequence of seed, the sequence left seeded anew.
inline int DrawOf(unsigned seed, int n)
{
    SeedGameRand(seed);
    int r = 0;
    for (int i = 0; i <= n; ++i) r = GameRand();
    SeedGameRand(seed);
    return r;
}

class BossFamilyTest : public PlayTest {
protected:
    // An enemy in play in slot, every other field 0.
    static Enemy& InPlay(int slot, int kind, float x, float y, int age = 0)
    {
        Enemy& e = enemies[slot];
        e = Enemy{};
        e.active = 1;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.age = age;
        return e;
    }

    // A boss in play with its loaded hit points (30000) and size 64.
    static Enemy& BossInPlay(int slot, int kind, float x, float y, int age = 200)
    {
        Enemy& e = InPlay(slot, kind, x, y, age);
        e.hp = e.maxHp = 30000.0f;
        e.size = 64.0f;
        return e;
    }

    static void HeadAt(float x, float y)
    {
        playerBody[0].x = x;
        playerBody[0].y = y;
    }

    // The active shots, in slot order.
    static void ClearShots()
    {
        for (EnemyShot& s : enemyShots) s.active = 0;
    }
    // Every shot slot but the last `free` in use.
    static void FillShots(int free)
    {
        for (int i = 0; i < kEnemyShotSlots; ++i) enemyShots[i].active = i < kEnemyShotSlots - free ? 1 : 0;
    }

    // Sound effects on, with `sound` a handle named `entry`.
    static void HearEffect(LSOUND* sound, const char* entry)
    {
        *sound = LunaSound::CreateFromPack(".\\sound\\sound_p.vsx", entry);
        options.soundOff = 0;
        LunaTest::WaitForSoundThread();
        LunaTest::ClearSoundLog();
    }
    // The sounds played since the last call, by name.
    static std::vector<std::string> Sounds()
    {
        LunaTest::WaitForSoundThread();
        std::vector<std::string> names;
        for (int i = 0; i < LunaTest::SoundLogCount(); ++i) names.push_back(LunaTest::SoundLogEntry(i));
        LunaTest::ClearSoundLog();
        return names;
    }

    // Wave n (not 0, so neither music nor a new game) loaded from text.
    void LoadWaveText(int n, const std::string& text)
    {
        std::filesystem::create_directories("stage");
        WriteFile("stage/stage_sta" + std::to_string(n) + ".vsx", text);
        wave = n;
        waveLoadRequest = 1;
        ASSERT_TRUE(LoadWave());
    }

    // Slots in play or waiting of kind, in slot order.
    static std::vector<int> SlotsOf(int kind)
    {
        std::vector<int> slots;
        for (int i = 0; i < kEnemySlots; ++i)
            if ((enemies[i].active == 1 || enemies[i].pending == 1) && enemies[i].kind == kind) slots.push_back(i);
        return slots;
    }
};
