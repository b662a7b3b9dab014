// The scenario harness: the real frame loop, headless, from a fixed seed and a
// script of keys held by frame number, in a fresh program folder that links the
// built assets and holds the shipped data files. A run is written as text: one
// summary line of the game's state at each named frame, and at every frame the
// checksum of each game table that changed. Two runs are compared line for line,
// so a failure names the first frame and the tables that differ.
#pragma once
#include <functional>
#include <string>
#include <vector>

// A key (DirectInput code) held in frames from..to-1.
struct ScenarioKey {
    int dikCode;
    int from, to;
};

// A frame whose summary goes into the run's text under a name.
struct ScenarioCheckpoint {
    int frame;
    std::string name;
};

struct Scenario {
    std::string name;
    unsigned seed = 1;
    int frames = 0;
    std::vector<ScenarioKey> keys;
    std::vector<ScenarioCheckpoint> checkpoints;
    // Files written into the program folder before start-up (relative path with
    // '/', content), over the shipped data files. Any file under stage/ puts a
    // stage folder of the scenario's own in place of the shipped wave files.
    std::vector<std::pair<std::string, std::string>> files;
    // The tables whose checksums the text carries ("enemies", "words" ...); all
    // of them when empty. Only those are hashed, and a table whose bytes did not
    // change since the frame before keeps its checksum without being hashed again.
    std::vector<std::string> tables;
    // Off: the text carries the checkpoints alone and no table is hashed, for
    // runs that compare nothing frame by frame (long played runs go twice as fast).
    bool checksums = true;
    // Called before each frame's iteration, after the scripted keys were set: a
    // player of the test's own may hold more keys (LunaTest::SetKey) from here.
    std::function<void(int frame)> beforeFrame;
    // Called after each frame's iteration (frame 0 first), for tests that look at
    // more than the text.
    std::function<void(int frame)> afterFrame;
    // When set, the run ends after the first frame for which it returns true
    // (checked after afterFrame), before `frames` is reached.
    std::function<bool(int frame)> until;
};

// The game's state in one line: scene, title phase and alphas, wave, stage,
// lives, gauge, the player's state, the frame counters, the active slots of each
// table and the track playing (-1 before the first was started).
std::string ScenarioSummary();

// Runs the scenario from program start (a fresh state, the loading step, then
// `frames` iterations) and returns its text. The game library is started for the
// run and finished after it, so one process can run several.
std::string RunScenario(const Scenario& scenario);

// "" when the two texts agree; otherwise the first difference: the frame, the
// tables whose checksums differ there, or the checkpoint whose summary differs.
std::string CompareScenarioText(const std::string& expected, const std::string& actual);

// Compares a run with its expected file tests/game/scenarios/<name>.txt. With
// VESPRA_UPDATE_SCENARIOS=1 in the environment the file is rewritten instead
// (`make scenarios` does that for every scenario). Returns the difference, or "".
std::string CheckScenarioFile(const std::string& name, const std::string& actual);
