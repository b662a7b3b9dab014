// The harness itself: a run is repeatable, and moving one input by one frame is
// reported at exactly that frame, with the tables it changed.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"

namespace {

Scenario PressZAt(int frame)
{
    Scenario scenario;
    scenario.name = "z-press";
    scenario.frames = frame + 30;
    scenario.keys = {{DIK_Z, frame, frame + 1}};
    scenario.checkpoints = {{frame + 29, "end"}};
    return scenario;
}

TEST(ScenarioHarness, TheSameScriptGivesTheSameText)
{
    const std::string first = RunScenario(PressZAt(100));
    const std::string second = RunScenario(PressZAt(100));
    EXPECT_EQ(CompareScenarioText(first, second), "");
    EXPECT_EQ(first, second);
    // The press at 100 in the logo hold starts the fade-out there: 3 a frame for 30 frames.
    EXPECT_NE(first.find("@129 end: scene 0 phase 2 alphas 165/0/0/0"), std::string::npos) << first;
}

TEST(ScenarioHarness, AnInputMovedByOneFrameIsNamedAtThatFrame)
{
    Scenario late = PressZAt(101);
    late.frames = 130;
    late.checkpoints = {{129, "end"}};
    const std::string expected = RunScenario(PressZAt(100));
    const std::string actual = RunScenario(late);
    const std::string difference = CompareScenarioText(expected, actual);
    EXPECT_EQ(difference.rfind("frame 100: tables differ: input", 0), 0u) << difference;
}

// Chosen tables carry exactly the checksums that the full text carries for them;
// without checksums the checkpoints stand alone and still compare equal.
TEST(ScenarioHarness, ChosenTablesAndNoChecksumsKeepTheCheckpoints)
{
    const std::string full = RunScenario(PressZAt(100));
    Scenario chosen = PressZAt(100);
    chosen.tables = {"input", "words"};
    const std::string some = RunScenario(chosen);
    EXPECT_NE(some.find("\n0 input="), std::string::npos) << some;
    EXPECT_EQ(some.find("titleMesh="), std::string::npos) << some;
    EXPECT_NE(some.find("100 input="), std::string::npos) << some;
    for (const char* field : {"input=", "words="}) {
        std::string fromFull, fromSome;
        for (const std::string* text : {&full, &some}) {
            std::string& sums = text == &full ? fromFull : fromSome;
            for (size_t at = text->find(field); at != std::string::npos; at = text->find(field, at + 1))
                sums += text->substr(at, 14) + ";";
        }
        EXPECT_EQ(fromFull, fromSome) << field;
    }

    Scenario bare = PressZAt(100);
    bare.checksums = false;
    const std::string none = RunScenario(bare);
    EXPECT_EQ(none.find('='), std::string::npos) << none;
    EXPECT_NE(none.find("@129 end: scene 0 phase 2 alphas 165/0/0/0"), std::string::npos) << none;
    EXPECT_EQ(CompareScenarioText(none, RunScenario(bare)), "");
}

TEST(ScenarioHarness, AChangedCheckpointIsNamed)
{
    const std::string expected = "scenario s seed 1 frames 3\n0 input=00000001\n@2 end: lives 3\n";
    const std::string actual = "scenario s seed 1 frames 3\n0 input=00000001\n@2 end: lives 2\n";
    EXPECT_EQ(CompareScenarioText(expected, actual),
              "frame 2: checkpoint expected \"end: lives 3\", got \"end: lives 2\"");
    const std::string table = "scenario s seed 1 frames 3\n0 input=00000001\n1 body=0000000a\n@2 end: lives 3\n";
    EXPECT_EQ(CompareScenarioText(expected, table), "frame 1: tables differ: body");
}

}  // namespace
