// The balance table of the shipped waves: each wave played by the autopilot from a
// new game over several seeds, protected (frames to clear) and by the rules with
// 20 lives (lives lost, game overs), with kills and orb points. The seeds run in
// worker processes of this same program, a few at a time.
//
//   vespra_balance [--seeds N] [--jobs N] [--waves FIRST-LAST] [--frames N]
//   vespra_balance --one WAVE SEED   (one line: the worker's part)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlayedWave.h"

namespace {

// Plays each wave under several seeds in child processes of this same executable and folds the
// results into Markdown tables by wave and by stage. With --one, main plays a single wave twice
// and prints one line of fourteen integers; otherwise it starts batches of such children, parses
// their lines into this struct, sorts them and sums them. OneLine and ParseLine are the two ends
// of that pipe, so their fields must agree in order and count. The frame cap travels with each
// command, because a child starts from its own default.
struct Line {
    int wave = 0, seed = 0;
    Autopilot::WaveResult kept, rules;
};

// The cap holds for each of a worker's two runs separately; 18000 frames are five minutes at the
// 60 frames a second used in the tables.
int frameCap = 18000;

std::string OneLine(int wave, int seed)
{
    const Autopilot::WaveResult kept = Autopilot::PlayWave(wave, static_cast<unsigned>(seed), true, frameCap);
    const Autopilot::WaveResult rules = Autopilot::PlayWave(wave, static_cast<unsigned>(seed), false, frameCap);
    // Fourteen ints of at most 11 characters and 13 spaces come to 167, so the line fits with its
    // terminator.
    char text[256];
    // The closing 0 carries no result: ParseLine insists on fourteen numbers, so a line cut off
    // before it is rejected. The bools reach the varargs as int, which is what %d reads.
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d", wave, seed, kept.cleared, kept.frames,
                  kept.deaths, kept.kills, kept.orbPoints, rules.cleared, rules.frames, rules.deaths, rules.gameOver,
                  rules.kills, rules.orbPoints, 0);
    return text;
}

bool ParseLine(const char* text, Line& line)
{
    // sscanf needs an int to write to, so the three flags go through these and become bools below.
    int kc, rc, rg, zero;
    if (std::sscanf(text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d", &line.wave, &line.seed, &kc, &line.kept.frames,
                    &line.kept.deaths, &line.kept.kills, &line.kept.orbPoints, &rc, &line.rules.frames,
                    &line.rules.deaths, &rg, &line.rules.kills, &line.rules.orbPoints, &zero) != 14)
        return false;
    line.kept.cleared = kc != 0;
    line.rules.cleared = rc != 0;
    line.rules.gameOver = rg != 0;
    return true;
}

// The planned time of each wave, in seconds, from the plan's tables in
// stage/README.md (rows "| wave | ... | 40 s |"); 0 where the plan gives none.
std::vector<int> PlannedSeconds()
{
    std::vector<int> planned(40, 0);
    std::ifstream in(std::string(VESPRA_STAGE_DIR) + "/README.md");
    // The greedy middle makes the second group the last column: "| 12 | x | 40 s |" sets
    // planned[12] to 40. The trailing \s* lets a carriage return at the line's end pass.
    const std::regex row(R"(^\| (\d+) \|.*\| (\d+) s \|\s*$)");
    std::string text;
    std::smatch m;
    while (std::getline(in, text)) {
        if (!std::regex_match(text, m, row)) continue;
        const int wave = std::stoi(m[1]);
        if (wave >= 0 && wave < 40) planned[wave] = std::stoi(m[2]);
    }
    return planned;
}

// Stage s covers the waves from entry s up to the one before entry s + 1, so index 5 is waves
// 27-29. The ninth entry, 40, ends the last stage and stops the stage search in main.
const int kStageFirstWave[9] = {0, 4, 10, 14, 19, 27, 30, 32, 40};

// Works on a copy, so the caller's order stays. An even count gives the upper of the middle two:
// 10, 20, 30, 40 gives 30; an empty list gives 0.
int Median(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int seeds = 5, jobs = 6, first = 0, last = 39;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--one" && i + 2 < argc) {
            // The cap is looked for right after the seed, which is where the parent's command puts
            // it.
            if (i + 4 < argc && std::string(argv[i + 3]) == "--frames") frameCap = std::atoi(argv[i + 4]);
            std::printf("%s\n", OneLine(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])).c_str());
            return 0;
        }
        if (arg == "--seeds" && i + 1 < argc) seeds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc) jobs = std::clamp(std::atoi(argv[++i]), 1, 6);
        else if (arg == "--frames" && i + 1 < argc) frameCap = std::max(600, std::atoi(argv[++i]));
        else if (arg == "--waves" && i + 1 < argc) {
            // "7" matches one number and means wave 7 alone; "4-9" matches both.
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
            first = std::clamp(first, 0, 39);
            // Clamped against the first wave as already clamped, so the range holds at least one
            // wave: "9-4" becomes 9-9.
            last = std::clamp(last, first, 39);
        } else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--jobs N (at most 6)] [--waves FIRST-LAST] [--frames N]\n",
                         argv[0]);
            return 2;
        }
    }

    // The work, handed out to `jobs` workers at a time, each its own process.
    std::vector<std::pair<int, int>> work;
    for (int w = first; w <= last; ++w)
        for (int s = 1; s <= seeds; ++s) work.push_back({w, s});
    std::vector<Line> lines;
    // A batch ends when all its pipes are closed, and only then does the next start: 200 runs with
    // 6 jobs take 34 batches. The index also moves on when popen gives null, so the loop ends.
    for (size_t next = 0; next < work.size();) {
        std::vector<FILE*> running;
        for (int j = 0; j < jobs && next < work.size(); ++j, ++next) {
            const std::string command = std::string(argv[0]) + " --one " + std::to_string(work[next].first) + " " +
                                        std::to_string(work[next].second) + " --frames " + std::to_string(frameCap);
            if (FILE* pipe = popen(command.c_str(), "r")) running.push_back(pipe);
        }
        for (FILE* pipe : running) {
            char text[512];
            Line line;
            // Lines that are not fourteen integers, such as other output of the child, are
            // dropped. Reading to the end of the stream comes before pclose, which waits for the
            // child.
            while (std::fgets(text, sizeof text, pipe)) {
                if (ParseLine(text, line)) lines.push_back(line);
            }
            pclose(pipe);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.wave != b.wave ? a.wave < b.wave : a.seed < b.seed;
    });

    const std::vector<int> planned = PlannedSeconds();
    std::printf("Protected: frames from the wave's load to its end, median of %d seeds, and that time against the\n"
                "planned one. By the rules, with 20 lives at the wave's start: lives lost and game overs over the\n"
                "%d seeds, kills (wave rows destroyed) and orb points (what the collected orbs added to the gauge),\n"
                "summed over the seeds. Per stage: the waves' sums, and the lives lost a wave.\n\n",
                seeds, seeds);
    std::printf("| wave | frames (protected) | time | planned | ratio | lives lost | game overs | kills | orb points |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    // Serves a wave, a stage and the total alike. Frames are a median within a wave, then a sum of
    // medians; the other results are sums over the seeds.
    struct Sum {
        long frames = 0;
        int plannedSeconds = 0, uncleared = 0, lost = 0, overs = 0, kills = 0, orbs = 0;
    };
    Sum stages[8], all;
    for (int w = first; w <= last; ++w) {
        std::vector<int> frames;
        Sum wave;
        for (const Line& l : lines) {
            if (l.wave != w) continue;
            frames.push_back(l.kept.frames);
            wave.uncleared += !l.kept.cleared;
            wave.lost += l.rules.deaths;
            wave.overs += l.rules.gameOver;
            wave.kills += l.rules.kills;
            wave.orbs += l.rules.orbPoints;
        }
        wave.frames = Median(frames);
        wave.plannedSeconds = planned[w];
        // 2400 frames against a planned 40 s give 1.00; a wave without a planned time shows 0.00
        // instead of dividing by zero.
        const double ratio = planned[w] > 0 ? wave.frames / 60.0 / planned[w] : 0.0;
        std::printf("| %d | %ld%s | %.0f s | %d s | %.2f | %d | %d | %d | %d |\n", w, wave.frames,
                    wave.uncleared ? " (not all cleared)" : "", wave.frames / 60.0, planned[w], ratio, wave.lost,
                    wave.overs, wave.kills, wave.orbs);
        int stage = 0;
        while (w >= kStageFirstWave[stage + 1]) ++stage;
        for (Sum* sum : {&stages[stage], &all}) {
            sum->frames += wave.frames;
            sum->plannedSeconds += wave.plannedSeconds;
            sum->uncleared += wave.uncleared;
            sum->lost += wave.lost;
            sum->overs += wave.overs;
            sum->kills += wave.kills;
            sum->orbs += wave.orbs;
        }
    }
    std::printf("\n| stage | waves | frames (protected) | time | planned | lives lost | a wave | game overs | kills | orb points |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (int st = 0; st < 8; ++st) {
        // The stage cut to the waves asked for: with 8-12, stage 2 shows 8-9, stage 3 shows 10-12
        // and the rest are skipped.
        const int from = std::max(first, kStageFirstWave[st]), to = std::min(last, kStageFirstWave[st + 1] - 1);
        if (from > to) continue;
        const Sum& sum = stages[st];
        // The lives lost a wave are divided by the waves, not by the seeds, so the figure grows
        // with --seeds.
        std::printf("| %d | %d-%d | %ld | %.1f min | %.1f min | %d | %.1f | %d | %d | %d |\n", st + 1, from, to,
                    sum.frames, sum.frames / 3600.0, sum.plannedSeconds / 60.0, sum.lost,
                    static_cast<double>(sum.lost) / (to - from + 1), sum.overs, sum.kills, sum.orbs);
    }
    std::printf("| all | %d-%d | %ld | %.1f min | %.1f min | %d | %.1f | %d | %d | %d |\n", first, last, all.frames,
                all.frames / 3600.0, all.plannedSeconds / 60.0, all.lost,
                static_cast<double>(all.lost) / (last - first + 1), all.overs, all.kills, all.orbs);
    return 0;
}
