// The balance table of the shipped waves: each wave played by the autopilot from a
// new game over several seeds, protected (frames to clear) and by the rules with
// 20 lives (lives lost, game overs), with kills and orb points. The seeds run in
// worker processes of this same program, a few at a time.
//
//   vespra_balance [--seeds N] [--jobs N] [--waves FIRST-LAST] [--frames N]
//   vespra_balance --one WAVE SEED   (one line: the worker's part)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlayedWave.h"

namespace {

struct Line {
    int wave = 0, seed = 0;
    Autopilot::WaveResult kept, rules;
};

int frameCap = 18000;

std::string OneLine(int wave, int seed)
{
    const Autopilot::WaveResult kept = Autopilot::PlayWave(wave, static_cast<unsigned>(seed), true, frameCap);
    const Autopilot::WaveResult rules = Autopilot::PlayWave(wave, static_cast<unsigned>(seed), false, frameCap);
    char text[256];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d", wave, seed, kept.cleared, kept.frames,
                  kept.deaths, kept.kills, kept.orbPoints, rules.cleared, rules.frames, rules.deaths, rules.gameOver,
                  rules.kills, rules.orbPoints, 0);
    return text;
}

bool ParseLine(const char* text, Line& line)
{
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
            if (i + 4 < argc && std::string(argv[i + 3]) == "--frames") frameCap = std::atoi(argv[i + 4]);
            std::printf("%s\n", OneLine(std::atoi(argv[i + 1]), std::atoi(argv[i + 2])).c_str());
            return 0;
        }
        if (arg == "--seeds" && i + 1 < argc) seeds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--jobs" && i + 1 < argc) jobs = std::clamp(std::atoi(argv[++i]), 1, 6);
        else if (arg == "--frames" && i + 1 < argc) frameCap = std::max(600, std::atoi(argv[++i]));
        else if (arg == "--waves" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
            first = std::clamp(first, 0, 39);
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
            while (std::fgets(text, sizeof text, pipe)) {
                if (ParseLine(text, line)) lines.push_back(line);
            }
            pclose(pipe);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.wave != b.wave ? a.wave < b.wave : a.seed < b.seed;
    });

    std::printf("| wave | clear frames (median, protected) | not cleared | lives lost (rules) | game overs | kills | orb points |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    long totalFrames = 0;
    int totalLost = 0, totalOvers = 0, totalKills = 0, totalOrbs = 0, totalUncleared = 0;
    for (int w = first; w <= last; ++w) {
        std::vector<int> frames;
        int uncleared = 0, lost = 0, overs = 0, kills = 0, orbs = 0;
        for (const Line& l : lines) {
            if (l.wave != w) continue;
            frames.push_back(l.kept.frames);
            uncleared += !l.kept.cleared;
            lost += l.rules.deaths;
            overs += l.rules.gameOver;
            kills += l.rules.kills;
            orbs += l.rules.orbPoints;
        }
        const int median = Median(frames);
        totalFrames += median;
        totalLost += lost;
        totalOvers += overs;
        totalKills += kills;
        totalOrbs += orbs;
        totalUncleared += uncleared;
        std::printf("| %d | %d (%.0f s) | %d | %d | %d | %d | %d |\n", w, median, median / 60.0, uncleared, lost, overs,
                    kills, orbs);
    }
    std::printf("| all | %ld (%.1f min) | %d | %d | %d | %d | %d |\n", totalFrames, totalFrames / 3600.0,
                totalUncleared, totalLost, totalOvers, totalKills, totalOrbs);
    return 0;
}
