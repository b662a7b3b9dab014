// The scenario harness: a fresh program folder, the real start-up and loop with
// scripted keys, and the run's text with its comparison.
#include "Scenario.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/App.h"
#include "game/Main.h"
#include "game/state/GameRandom.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/LunaTest.h"

namespace fs = std::filesystem;

namespace {

// Passing an earlier result as `hash` continues that hash over more bytes, which is how
// WordsChecksum joins two arrays into one value. The default is the standard 32-bit FNV-1a
// starting value, and a size of 0 returns `hash` unchanged.
uint32_t Fnv1a(const void* data, size_t size, uint32_t hash = 2166136261u)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The multiplication wraps modulo 2^32 by design; unsigned arithmetic makes that well defined.
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Borrows the address of a global table without owning it. A null `data` marks the entry whose
// checksum comes from WordsChecksum instead of one block of memory.
struct Table {
    const char* name;
    const void* data;
    size_t size;
};

// The scalar words of play and of the front end, as one more "table".
uint32_t WordsChecksum()
{
    // The hash depends on order and count, so adding, removing or moving a word changes every
    // "words" checksum, and the stored expected files must then be rewritten.
    const int32_t words[] = {
        scene, titlePhase, frontEndFrames, logoAlpha, noticeAlpha, titleAlpha, menuAlpha, titleCursor,
        optionsCursor, keyConfigOpen, keyConfigStep, keyConfigDelay, musicSelectOpen, musicSelectCursor,
        musicChoice, waveLoadRequest, wave, stage, stageFrames, gameFrames, lives, lifeGauge, spawnFrames,
        playerDead, deathTimer, gameOver, gameOverTimer, paused, pauseCursor, pausePanelSize, pausePanelAlpha,
        finalWaveCleared, clearTimer, endingStep, endingAlpha, endingTimer, frameSkipCounter,
    };
    // The raw bytes of the floats are hashed, so even a difference in the last bit of a camera
    // position shows up. The words' hash goes in as the starting value.
    const float camera[] = {cameraX, cameraY};
    return Fnv1a(camera, sizeof camera, Fnv1a(words, sizeof words));
}

// The checksums of the chosen tables, in the order of the list below. Each
// table's bytes are kept from the frame before: a table that did not change keeps
// its checksum without being hashed again (a compare is far cheaper than the
// byte-by-byte hash).
class Checksums {
public:
    // An empty `chosen` selects every row. The rows keep the order of this list, not the order of
    // `chosen`, and a name that matches no row is passed over silently.
    explicit Checksums(const std::vector<std::string>& chosen)
    {
        const Table tables[] = {
            {"enemies", enemies, sizeof enemies},
            {"shots", enemyShots, sizeof enemyShots},
            {"orbs", lifeOrbs, sizeof lifeOrbs},
            {"particles", particles, sizeof particles},
            {"bombs", bombs, sizeof bombs},
            {"ripples", titleRipples, sizeof titleRipples},
            {"body", playerBody, sizeof playerBody},
            {"gameMesh", &gameMesh, sizeof gameMesh},
            {"titleMesh", &titleMesh, sizeof titleMesh},
            {"bestTimes", bestTimes, sizeof bestTimes},
            {"runTimes", runTimes, sizeof runTimes},
            {"input", &input, sizeof input},
            {"words", nullptr, 0},
        };
        for (const Table& t : tables) {
            bool wanted = chosen.empty();
            for (const std::string& name : chosen) wanted = wanted || name == t.name;
            // The copy starts as zeros with `known` false. Without that flag, a table that is all
            // zeros at the first frame would match its copy and keep the placeholder sum 0 instead
            // of its real hash.
            if (wanted) tracked_.push_back({t, std::vector<uint8_t>(t.size), 0, false});
        }
    }

    // This frame's checksums, as name and value.
    const std::vector<std::pair<const char*, uint32_t>>& Now()
    {
        // The same vector is refilled on each call, so a reference from an earlier call shows the
        // newest sums; a caller that needs the old ones must copy them, as RunScenario does into
        // `last`.
        sums_.clear();
        for (Tracked& t : tracked_) {
            // The words are scattered globals with no block to compare against a copy, so they are
            // hashed at each call.
            if (t.table.data == nullptr) {
                t.sum = WordsChecksum();
            } else if (!t.known || std::memcmp(t.copy.data(), t.table.data, t.table.size) != 0) {
                std::memcpy(t.copy.data(), t.table.data, t.table.size);
                t.sum = Fnv1a(t.table.data, t.table.size);
                t.known = true;
            }
            sums_.emplace_back(t.table.name, t.sum);
        }
        return sums_;
    }

private:
    struct Tracked {
        Table table;
        std::vector<uint8_t> copy;
        uint32_t sum;
        bool known;
    };
    std::vector<Tracked> tracked_;
    std::vector<std::pair<const char*, uint32_t>> sums_;
};

// Taking the array by reference lets the compiler deduce N, so a table's size can change without
// touching the callers. Any nonzero `active` counts as one slot.
template <typename T, size_t N>
int ActiveSlots(const T (&table)[N])
{
    int n = 0;
    for (const T& slot : table) n += slot.active != 0;
    return n;
}

// The track is recognised by comparing paths, so the lowest index wins if two entries are equal. A
// current path that is empty or matches no entry also gives -1.
int TrackPlaying()
{
    if (currentMusic == nullptr) return -1;
    for (int track = 0; track < MusicTrack::Count; ++track) {
        if (currentMusicPath[0] != '\0' && std::strcmp(currentMusicPath, musicPaths[track]) == 0) return track;
    }
    return -1;
}

// A fresh program folder: the built assets linked in, the shipped data files
// copied, an empty ss/. Made the current directory; removed by the destructor.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::vector<std::pair<std::string, std::string>>& files)
    {
        char pattern[] = "/tmp/vespra-scenario-XXXXXX";
        if (char* made = mkdtemp(pattern)) path_ = made;
        previous_ = fs::current_path();
        std::error_code ignored;
        bool ownStage = false;
        // rfind with position 0 is a prefix test: "stage/stage_sta0.vsx" sets the flag,
        // "data/stage.vsx" does not.
        for (const auto& file : files) ownStage = ownStage || file.first.rfind("stage/", 0) == 0;
        for (const char* name : {"image", "sound", "music", "stage", "libAyame.so"}) {
            const fs::path source = fs::path(VESPRA_PROGRAM_DIR) / name;
            // A real directory is needed here: through a link, the scenario's wave files would be
            // written into the built program folder itself.
            if (ownStage && std::strcmp(name, "stage") == 0) {
                fs::create_directory(fs::path(path_) / name, ignored);
                continue;
            }
            if (fs::exists(source)) fs::create_symlink(source, fs::path(path_) / name, ignored);
        }
        fs::create_directory(fs::path(path_) / "data", ignored);
        fs::create_directory(fs::path(path_) / "ss", ignored);
        for (const char* name : {"options.vsx", "key.vsx", "music.vsx", "time.vsx"}) {
            fs::copy_file(fs::path(VESPRA_SOURCE_DIR) / "data" / name, fs::path(path_) / "data" / name, ignored);
        }
        // Runs after the copies, so an entry such as "data/options.vsx" replaces the shipped
        // content. The stream creates no directories; the parent folder must be one made above.
        for (const auto& [relative, text] : files) {
            std::ofstream(fs::path(path_) / relative, std::ios::binary) << text;
        }
        fs::current_path(path_, ignored);
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        // The process steps out of the folder before it is deleted. remove_all deletes the links
        // themselves and does not follow them, so the built assets stay.
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    // A copy would have a second destructor removing the same folder and resetting the current
    // directory.
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

private:
    std::string path_;
    fs::path previous_;
};

// The parsed text of a run: per frame the checksum of every table (carried from
// the frame before where a line names none), and the checkpoint summaries.
struct ParsedRun {
    std::string header;
    int frames = 0;
    // Holds only the values a line names, by frame and then table; CompareScenarioText does the
    // carrying forward.
    std::map<int, std::map<std::string, std::string>> changes;
    std::map<int, std::vector<std::string>> checkpoints;  // "name: summary"
};

// Sorts lines by how they begin. A closing line such as "window closed after frame 12" falls to
// the last branch, where reading a number fails and nothing is stored.
ParsedRun Parse(const std::string& text)
{
    ParsedRun run;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line.rfind("scenario ", 0) == 0) {
            run.header = line;
            // Searching from the end keeps a scenario name that itself contains " frames " from
            // being taken for the count. The 8 is the length of " frames ", so "scenario title
            // seed 1 frames 600" gives 600.
            const size_t at = line.rfind(" frames ");
            if (at != std::string::npos) run.frames = std::atoi(line.c_str() + at + 8);
        } else if (line[0] == '@') {
            // atoi stops at the space: "@120 menu: scene 1" gives frame 120 and the text "menu:
            // scene 1".
            const int frame = std::atoi(line.c_str() + 1);
            const size_t space = line.find(' ');
            run.checkpoints[frame].push_back(space == std::string::npos ? "" : line.substr(space + 1));
        } else {
            std::istringstream fields(line);
            int frame = 0;
            fields >> frame;
            std::string field;
            while (fields >> field) {
                // "120 enemies=0a1b2c3d" becomes changes[120]["enemies"] = "0a1b2c3d"; the sums
                // stay text because they are only tested for equality.
                const size_t eq = field.find('=');
                if (eq != std::string::npos) run.changes[frame][field.substr(0, eq)] = field.substr(eq + 1);
            }
        }
    }
    return run;
}

}  // namespace

// The letters after "active" count enemies, shots, orbs, particles and bombs. The line is stored
// word for word in expected files, so any change to the format makes their checkpoints differ.
std::string ScenarioSummary()
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "scene %d phase %d alphas %d/%d/%d/%d | wave %d stage %d lives %d gauge %d | dead %d death %d "
                  "spawn %d over %d/%d paused %d | frames %d/%d | active e%d s%d o%d p%d b%d | music %d",
                  scene, titlePhase, logoAlpha, noticeAlpha, titleAlpha, menuAlpha, wave, stage, lives, lifeGauge,
                  playerDead, deathTimer, spawnFrames, gameOver, gameOverTimer, paused, gameFrames, stageFrames,
                  ActiveSlots(enemies), ActiveSlots(enemyShots), ActiveSlots(lifeOrbs), ActiveSlots(particles),
                  ActiveSlots(bombs), TrackPlaying());
    return line;
}

// The folder is declared first so that start-up already runs inside it and every return path
// removes it last, after the library has been finalized. State, keys and settings are
// process-wide, so they are reset here to keep one run from leaking into the next.
std::string RunScenario(const Scenario& scenario)
{
    ProgramFolder folder(scenario.files);
    ResetGameState();
    LunaTest::ResetSettings();
    LunaTest::SetScriptedInput(true);
    LunaTest::ReleaseAllKeys();
    LunaTest::SetJoystick(nullptr);
    LunaTest::SetPacing(false);
    LunaTest::SetDrawPixels(false);
    LunaTest::SetMessageBoxHook([](const char* caption, const char* text) {
        std::fprintf(stderr, "scenario: box \"%s\": %s\n", caption, text);
    });

    std::ostringstream out;
    out << "scenario " << scenario.name << " seed " << scenario.seed << " frames " << scenario.frames << "\n";

    GameInit();
    // The short circuit matters: the library is initialized only once the window step succeeded,
    // and `started` then tells whether Finalize is owed if the assets fail to load.
    const bool started = OpenMainWindow() && Luna::Initialize() != 0;
    if (!started || !LoadAssets()) {
        out << "start-up failed\n";
        if (started) Luna::Finalize();
        return out.str();
    }
    // Seeding comes after start-up, so random numbers drawn while loading cannot shift the
    // sequence that frame 0 sees.
    SeedGameRand(scenario.seed);

    Checksums checksums(scenario.checksums ? scenario.tables : std::vector<std::string>{});
    std::vector<uint32_t> last;
    for (int frame = 0; frame < scenario.frames; ++frame) {
        // Held keys are rebuilt from nothing each frame, which is what releases them: from 10 to
        // 12 means down in frames 10 and 11, up in 12. Keys set by beforeFrame must likewise be
        // set again each frame.
        LunaTest::ReleaseAllKeys();
        for (const ScenarioKey& key : scenario.keys) {
            if (frame >= key.from && frame < key.to) LunaTest::SetKey(key.dikCode, true);
        }
        if (scenario.beforeFrame) scenario.beforeFrame(frame);
        // The result is acted on only further down, so the frame that closes the window still
        // writes its checksums and checkpoints and still reaches afterFrame.
        const bool running = RunFrame();

        if (scenario.checksums) {
            const auto& sums = checksums.Now();
            std::string changed;
            for (size_t i = 0; i < sums.size(); ++i) {
                // `last` is empty at frame 0, so the first line names every tracked table; later
                // lines name only those whose sum moved, and a frame without changes writes no
                // line.
                if (last.size() != sums.size() || last[i] != sums[i].second) {
                    char field[64];
                    std::snprintf(field, sizeof field, " %s=%08x", sums[i].first, sums[i].second);
                    changed += field;
                }
            }
            last.resize(sums.size());
            for (size_t i = 0; i < sums.size(); ++i) last[i] = sums[i].second;
            if (!changed.empty()) out << frame << changed << "\n";
        }
        for (const ScenarioCheckpoint& c : scenario.checkpoints) {
            if (c.frame == frame) out << "@" << frame << " " << c.name << ": " << ScenarioSummary() << "\n";
        }
        if (scenario.afterFrame) scenario.afterFrame(frame);
        if (!running) {
            out << "window closed after frame " << frame << "\n";
            break;
        }
        if (scenario.until && scenario.until(frame)) {
            out << "ended after frame " << frame << "\n";
            break;
        }
    }
    Luna::Finalize();
    LunaTest::ResetSettings();
    return out.str();
}

// Replays both texts frame by frame, keeping the latest sum of each table on each side, and
// returns at the first frame that disagrees. The header holds name, seed and frame count, so runs
// set up differently are rejected before any frame is compared.
std::string CompareScenarioText(const std::string& expected, const std::string& actual)
{
    const ParsedRun want = Parse(expected);
    const ParsedRun got = Parse(actual);
    if (want.header != got.header) return "the runs differ in their first line: \"" + want.header + "\" and \"" + got.header + "\"";

    std::map<std::string, std::string> wantSums, gotSums;
    for (int frame = 0; frame < want.frames; ++frame) {
        // If both texts name "enemies" at frame 3 but only the expected one names it again at
        // frame 7, the actual side still holds the sum from frame 3, and the result is "frame 7:
        // tables differ: enemies".
        if (auto it = want.changes.find(frame); it != want.changes.end())
            for (auto& [table, sum] : it->second) wantSums[table] = sum;
        if (auto it = got.changes.find(frame); it != got.changes.end())
            for (auto& [table, sum] : it->second) gotSums[table] = sum;

        std::string tables;
        for (auto& [table, sum] : wantSums) {
            auto other = gotSums.find(table);
            if (other == gotSums.end() || other->second != sum) tables += (tables.empty() ? "" : ", ") + table;
        }
        // The loop above walks only the expected tables; this one adds those that appear in the
        // actual run alone.
        for (auto& [table, sum] : gotSums) {
            if (!wantSums.count(table)) tables += (tables.empty() ? "" : ", ") + table;
        }
        std::string message;
        if (!tables.empty()) message = "frame " + std::to_string(frame) + ": tables differ: " + tables;

        // A frame without checkpoints yields an empty list, so a checkpoint present on one side
        // only counts as a difference.
        const auto& wantPoints = want.checkpoints.count(frame) ? want.checkpoints.at(frame) : std::vector<std::string>{};
        const auto& gotPoints = got.checkpoints.count(frame) ? got.checkpoints.at(frame) : std::vector<std::string>{};
        if (wantPoints != gotPoints) {
            message += (message.empty() ? "frame " + std::to_string(frame) + ": " : "; ");
            message += "checkpoint expected \"" + (wantPoints.empty() ? std::string() : wantPoints[0]) +
                       "\", got \"" + (gotPoints.empty() ? std::string() : gotPoints[0]) + "\"";
        }
        if (!message.empty()) return message;
    }
    // Compares the offsets of the closing line; when neither text has one, both searches return
    // npos and agree.
    if (expected.find("window closed") != actual.find("window closed")) return "the runs end differently";
    return "";
}

std::string CheckScenarioFile(const std::string& name, const std::string& actual)
{
    const fs::path file = fs::path(VESPRA_SOURCE_DIR) / "tests" / "game" / "scenarios" / (name + ".txt");
    const char* update = std::getenv("VESPRA_UPDATE_SCENARIOS");
    // Only the exact value "1" switches to rewriting. Nothing is compared in that mode, so it
    // reports success whatever the run produced.
    if (update && std::strcmp(update, "1") == 0) {
        std::ofstream(file, std::ios::binary) << actual;
        return "";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return "no expected file " + file.string() + " (make scenarios writes it)";
    std::stringstream expected;
    // An empty expected file leaves an empty string, whose missing header is then reported as a
    // differing first line.
    expected << in.rdbuf();
    const std::string difference = CompareScenarioText(expected.str(), actual);
    return difference.empty() ? "" : name + ": " + difference + " (expected file " + file.string() + ")";
}
