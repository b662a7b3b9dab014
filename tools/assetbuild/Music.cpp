// The music: each track is written as code against a small sequencer. A track is
// rendered twice in a row and the second pass kept, so reverb and echo tails from
// its end already sound at its start and the loop joins without a seam.
#include "Music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Synth.h"

using namespace Synth;

namespace {

// The order is a contract: each value indexes the `vol`, `rev`, `echo` and `pan` arrays of `Tone`,
// and the literal tables in `BaseTone` are written out in this same sequence. A voice inserted in
// the middle shifts every later entry, so the tables must change with it. `kInstCount` has to stay
// last because it sizes them.
enum Inst { Kick, Snare, Clap, HatC, HatO, Shaker, Metal, Tom, Bass, Pad, Lead, Arp, Bell, Keys, kInstCount };

// Times are absolute, counted from the start of the song and not from a bar, so `RenderTrack` can
// move a whole pass later by adding one offset to `start`.
struct Note {
    double start;  // seconds
    double len;    // seconds the key is held
    float midi;
    float vel;
    int inst;
};

struct Chord {
    int root;              // midi note of the root (bass register)
    // Position matters as well as value: `BassBar` reads entry 1 as the third and entry 3 as the
    // seventh, and the keys parts skip entry 0 as the root. Values above 12 reach into the next
    // octave, such as 14 for a ninth.
    std::vector<int> iv;   // intervals above the root
};

// How a track's instruments sound and how loud each one sits in the mix.
struct Tone {
    float bassCut = 400.0f, bassEnv = 1500.0f, bassQ = 1.5f, bassDecay = 0.12f, bassSub = 0.5f;
    float padCut = 1800.0f, padAttack = 0.4f, padRelease = 0.9f, padDetune = 0.08f;
    float leadCut = 3000.0f, leadPulse = 0.5f, leadSaw = 0.4f, leadVibrato = 0.25f, leadGlide = 0.0f;
    float arpCut = 2500.0f, arpDecay = 0.18f;
    float metalHz = 420.0f;
    // Zero by default, so an instrument stays silent until its volume is set. `BaseTone` fills
    // `vol`, `rev` and `echo`; `pan` stays at zero and is only an offset added to the position
    // each voice passes to `Put`.
    float vol[kInstCount] = {};
    float rev[kInstCount] = {};
    float echo[kInstCount] = {};
    float pan[kInstCount] = {};
    // The echo time is in beats so that it follows the tempo: 0.75 beats at 80 bpm becomes 0.75 *
    // 60 / 80 = 0.5625 seconds.
    float echoBeats = 0.75f, echoFeedback = 0.35f;
    float roomSize = 0.84f, damp = 0.3f;
};

struct Song {
    float bpm = 120.0f;
    int bars = 32;
    float swing = 0.0f;  // delay of every second 16th, in 16ths
    Tone tone;
    std::vector<Note> notes;

    // Length of a sixteenth in seconds, the unit of all patterns: at 120 bpm it is 60 / 120 / 4 =
    // 0.125.
    double Step() const { return 60.0 / bpm / 4.0; }
    double Length() const { return Step() * 16.0 * bars; }
    // Swing moves only the odd sixteenths. With a swing of 0.32, bar 1 step 3 lands at 16 + 3 +
    // 0.32 = 19.32 steps from the start, while step 4 stays at 20.
    double At(int bar, double step) const {
        int whole = int(std::floor(step));
        double sw = (whole % 2 == 1) ? swing : 0.0;
        return (bar * 16.0 + step + sw) * Step();
    }
    // `steps` is scaled by the plain step length, so a swung note starts late but keeps its full
    // duration and ends later too.
    void Add(int bar, double step, double steps, float midi, float vel, int inst) {
        notes.push_back({At(bar, step), steps * Step(), midi, vel, inst});
    }
};

// Deterministic choices for the melodies.
struct Dice {
    // The whole state. Equal seeds give equal sequences, so adding, removing or reordering a draw
    // changes every choice that follows it. The unsigned arithmetic wraps by design.
    uint32_t s;
    uint32_t Next() {
        s = s * 1103515245u + 12345u;
        // The low bits of a generator with a power-of-two modulus repeat after short cycles, so
        // the result is taken from bits 16 to 30.
        return (s >> 16) & 0x7FFF;
    }
    int Pick(int n) { return int(Next() % uint32_t(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
};

// One bar of a drum line: 'X' accent, 'x' hit, 'o' soft, '.' rest (16 steps).
void Drums(Song& s, int bar, const char* pat, int inst, float vel = 1.0f) {
    for (int i = 0; i < 16 && pat[i]; ++i) {
        char c = pat[i];
        float v = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'o' ? 0.45f : 0.0f;
        if (v > 0.0f) s.Add(bar, i, 1, 60, v * vel, inst);
    }
}

// One bar of bass: '1' root, '8' octave, '5' fifth, '3' the chord's third, '7' its
// seventh, 'b' the fourth, '-' holds the previous note, '.' rest.
void BassBar(Song& s, int bar, const char* pat, const Chord& ch, float vel = 1.0f) {
    // The fallbacks, a major third and a minor seventh, apply only to chords with too few
    // intervals to supply their own.
    int third = ch.iv.size() > 1 ? ch.iv[1] : 4;
    int seventh = ch.iv.size() > 3 ? ch.iv[3] : 10;
    for (int i = 0; i < 16 && pat[i]; ++i) {
        char c = pat[i];
        int off;
        switch (c) {
            case '1': off = 0; break;
            case '8': off = 12; break;
            case '5': off = 7; break;
            case '3': off = third; break;
            case '7': off = seventh; break;
            case 'b': off = 5; break;
            // Rests and holds both end up here and move on to the next step. A '-' is consumed by
            // the length count of the note before it, so one that follows a rest or opens the bar
            // adds nothing.
            default: continue;
        }
        int len = 1;
        while (i + len < 16 && pat[i + len] == '-') ++len;
        // Sounding for nine tenths of the length leaves a gap that separates repeated notes:
        // "1--." gives a length of 3 and a note of 2.7 steps. Notes on the beat are louder than
        // those between. A hold stops at the bar's end.
        s.Add(bar, i, len * 0.9, float(ch.root + off), (i % 4 == 0 ? 1.0f : 0.8f) * vel, Bass);
    }
}

void PadChord(Song& s, int bar, int bars, const Chord& ch, int lift, float vel = 0.6f) {
    // The key lifts half a step before the next chord, so two bars last 31.5 steps; the pad's
    // release then fades beneath the chord that follows.
    for (int iv : ch.iv) s.Add(bar, 0, bars * 16.0 - 0.5, float(ch.root + lift + iv), vel, Pad);
}

// Chord tones over two octaves, rising and falling, one note every `rate` steps.
void ArpBar(Song& s, int bar, const Chord& ch, int lift, int rate, int inst = Arp, float vel = 0.7f,
            bool updown = true) {
    // The chord must have at least one interval, as the index arithmetic below needs a non-empty
    // list. The tones run low to high because the intervals are listed that way and the second
    // octave follows the first.
    std::vector<int> tones;
    for (int o = 0; o < 2; ++o)
        for (int iv : ch.iv) tones.push_back(ch.root + lift + iv + 12 * o);
    int n = int(tones.size());
    for (int k = 0, i = 0; i < 16; i += rate, ++k) {
        // Rising and falling has a cycle of 2n - 2, so neither end is struck twice. Four intervals
        // give n = 8 and a cycle of 14: indices 0 to 7, then 8 folds to 14 - 8 = 6, and so on down
        // to 1. `k` restarts with each bar, so every bar begins on the lowest tone.
        int idx = k % (updown ? 2 * n - 2 : n);
        if (updown && idx >= n) idx = 2 * n - 2 - idx;
        s.Add(bar, i, rate * 0.8, float(tones[idx]), vel * (i % 4 == 0 ? 1.0f : 0.8f), inst);
    }
}

// A melody over the chords: a rhythm motif for every two bars, pitches from the
// scale leaning on chord tones, moving mostly by step; phrases repeat with variation.
struct Melody {
    std::vector<int> scale;  // pitch classes
    int low, high;           // register
    uint32_t seed;
    int density;             // percent of motif slots that sound
};

// Searches in one direction only, up when `dir` is zero or positive, down otherwise. With the C
// major pitch classes, 66 going up finds 67, since 67 % 12 = 7. When nothing in the register fits,
// the clamped starting pitch is returned, which need not belong to the scale.
int Nearest(const std::vector<int>& scale, int near, int low, int high, int dir) {
    for (int d = 0; d < 12; ++d) {
        int cand = near + (dir >= 0 ? d : -d);
        if (cand < low || cand > high) continue;
        // The second modulo keeps the pitch class in 0 to 11 for negative candidates too, because
        // % keeps the sign of the dividend.
        int pc = ((cand % 12) + 12) % 12;
        if (std::find(scale.begin(), scale.end(), pc) != scale.end()) return cand;
    }
    return std::clamp(near, low, high);
}

// `chords` holds one entry per bar and is indexed from the start of the phrase, not from `bar`, so
// entry 0 belongs to the phrase's first bar. If the list is shorter than the phrase, its last
// chord is repeated.
void MelodyPhrase(Song& s, int bar, int bars, const std::vector<Chord>& chords, const Melody& m, int variant,
                  int inst = Lead, float vel = 0.8f) {
    // Seeded from the melody alone, while the pitch dice below also take in the variant; phrases
    // of one melody therefore share a rhythm and differ in their notes.
    Dice rhythm{m.seed};
    // Motif: onsets in 32 steps with lengths; shared by every variant.
    std::vector<std::pair<int, int>> motif;
    for (int i = 0; i < 32;) {
        int len = 1 + rhythm.Pick(4);
        // Draws of 1 to 4 become lengths of 1, 2 or 4 steps, with 2 twice as likely as either
        // other length.
        if (len == 3) len = 2;
        if (len == 4) len = 4;
        // Slots on a beat sound regardless of density, so step 0 is in every motif and the list
        // cannot be empty. The short circuit draws from the dice only for slots off the beat;
        // swapping the two conditions would alter every rhythm.
        if (i % 4 == 0 || rhythm.Chance(m.density)) motif.push_back({i, len});
        i += len;
    }
    Dice pitch{m.seed * 7u + uint32_t(variant) * 131u + 17u};
    // The line starts mid-register and `cur` carries over from one two-bar round to the next, so
    // the same motif comes back at different pitches.
    int cur = (m.low + m.high) / 2;
    for (int b = 0; b < bars; b += 2) {
        for (size_t k = 0; k < motif.size(); ++k) {
            int step = motif[k].first, len = motif[k].second;
            // With an odd number of bars the last round covers only one: for 7 bars, b = 6 allows
            // steps below 16. Onsets are in ascending order, so the first one past the limit ends
            // the round.
            if (step >= 16 * std::min(2, bars - b)) break;
            const Chord& ch = chords[std::min(int(chords.size()) - 1, b + step / 16)];
            // A move of -2 to 2 is doubled into a target up to four semitones away.
            int move = pitch.Pick(5) - 2;
            // Odd variants end the two-bar motif with a fall, aiming six semitones down. The draw
            // above has already been made, so the dice stay in step with the other notes.
            if (variant % 2 == 1 && k == motif.size() - 1) move = -3;
            int target = cur + move * 2;
            bool strong = step % 4 == 0;
            if (strong) {
                // Land on a chord tone on the strong beats.
                int best = cur, bestDist = 99;
                for (int o = -2; o <= 3; ++o)
                    for (int iv : ch.iv) {
                        int cand = ch.root + iv + 12 * o;
                        if (cand < m.low || cand > m.high) continue;
                        int d = std::abs(cand - target);
                        // The strict comparison lets the first candidate win a tie. With root 33,
                        // intervals 0, 3, 7, 10, a register of 64 to 81 and `cur` 72, a move of +1
                        // targets 74; 72 and 76 are both two away, and 72 is kept. If no chord
                        // tone lies in the register, the pitch stays where it was.
                        if (d < bestDist) {
                            bestDist = d;
                            best = cand;
                        }
                    }
                cur = best;
            } else {
                // `move` doubles as the search direction, so an off-scale target is pushed further
                // the way the line was already going, and a move of zero searches upward.
                cur = Nearest(m.scale, target, m.low, m.high, move);
            }
            int nextStep = k + 1 < motif.size() ? motif[k + 1].first : 32;
            // A note stretches to the next onset but for at most six steps, and is not cut below
            // its drawn length. A last onset at step 30 with length 4 has only 2 steps left in the
            // motif and still holds for 4.
            int hold = std::max(len, std::min(nextStep - step, 6));
            s.Add(bar + b + step / 16, step % 16, hold * 0.9, float(cur), vel * (strong ? 1.0f : 0.85f), inst);
        }
    }
}

// --- instruments ------------------------------------------------------------

struct Mix {
    // `l` and `r` hold the dry stereo signal; `rev` and `echo` are mono sends that the effects
    // read later. All four have the same length, so the single bounds check in `Put` covers them.
    std::vector<float> l, r, rev, echo;
    explicit Mix(size_t n) : l(n, 0.0f), r(n, 0.0f), rev(n, 0.0f), echo(n, 0.0f) {}
};

void Put(Mix& mix, const Tone& tone, int inst, size_t i, float v, float pan) {
    // Tails that run past the end of the buffer are dropped here, so voices can ring for their
    // full time without checking.
    if (i >= mix.l.size()) return;
    float p = std::clamp(tone.pan[inst] + pan, -1.0f, 1.0f);
    // Equal-power panning: the squares of the two gains add up to 1, which keeps the loudness
    // steady across the field. The centre gives about 0.707 on each side, and p = 0.25 gives about
    // 0.61 and 0.79.
    float gl = std::sqrt(0.5f * (1.0f - p)), gr = std::sqrt(0.5f * (1.0f + p));
    v *= tone.vol[inst];
    mix.l[i] += v * gl;
    mix.r[i] += v * gr;
    // The sends are taken after the volume but before panning, so turning an instrument down also
    // lowers its effects, while its position does not change them.
    mix.rev[i] += v * tone.rev[inst];
    mix.echo[i] += v * tone.echo[inst];
}

// Oscillators, filters and noise are all local, so notes share no state and are simply summed into
// the mix. Notes may overlap or arrive in any order, and the song's note list needs no sorting.
void RenderNote(Mix& mix, const Tone& t, const Note& n, uint32_t seed) {
    size_t start = size_t(std::llround(n.start * kRate));
    Noise nz{seed | 1u};
    Osc o1, o2, o3, o4;
    Svf f1, f2;
    float hz = NoteHz(n.midi);
    // Calls `fn` once per sample, in order, with the sample index and the seconds since the note
    // began. The filters and phases inside the voices depend on that unbroken sequence.
    auto each = [&](float seconds, auto&& fn) {
        int count = int(seconds * kRate);
        for (int i = 0; i < count; ++i) fn(i, float(i) / kRate);
    };
    switch (n.inst) {
        case Kick:
            each(0.4f, [&](int i, float x) {
                float v = o1.Sine(42.0f + 120.0f * Decay(x, 0.028f)) * Decay(x, 0.16f);
                // A noise click for the first 4 ms. The linear factor reaches zero exactly where
                // the condition cuts it off, so the click ends without a step.
                if (x < 0.004f) v += nz.Next() * 0.4f * Attack(x, 0.0004f) * (1.0f - x / 0.004f);
                Put(mix, t, Kick, start + i, SoftClip(1.4f * v) * n.vel, 0.0f);
            });
            break;
        case Snare:
            f1.Set(1900.0f, 0.7f);
            each(0.3f, [&](int i, float x) {
                f1.Process(nz.Next());
                float v = f1.band * 1.6f * Decay(x, 0.09f) + o1.Sine(185.0f) * 0.5f * Decay(x, 0.04f);
                Put(mix, t, Snare, start + i, v * n.vel, 0.05f);
            });
            break;
        case Clap:
            f1.Set(1300.0f, 1.2f);
            each(0.3f, [&](int i, float x) {
                f1.Process(nz.Next());
                // The modulo restarts the short envelope at 0, 10 and 20 ms for three quick
                // bursts; from 30 ms a single longer tail takes over. At x = 0.012 the envelope is
                // read at 0.002.
                float env = x < 0.03f ? Decay(std::fmod(x, 0.01f), 0.003f) : Decay(x - 0.03f, 0.09f);
                Put(mix, t, Clap, start + i, f1.band * 2.0f * env * n.vel, -0.1f);
            });
            break;
        case HatC:
        case HatO:
            f1.Set(7500.0f, 0.8f);
            // Both hats share one voice; the instrument decides the length, the decay and, through
            // `Put`, which volume and sends apply.
            each(n.inst == HatC ? 0.09f : 0.35f, [&](int i, float x) {
                f1.Process(nz.Next());
                float v = f1.high * Decay(x, n.inst == HatC ? 0.022f : 0.12f);
                Put(mix, t, n.inst, start + i, v * n.vel, 0.25f);
            });
            break;
        case Shaker:
            f1.Set(6000.0f, 1.5f);
            each(0.12f, [&](int i, float x) {
                f1.Process(nz.Next());
                Put(mix, t, Shaker, start + i, f1.band * Attack(x, 0.008f) * Decay(x, 0.035f) * n.vel, -0.3f);
            });
            break;
        case Metal:
            f1.Set(t.metalHz * 5.0f, 2.0f);
            each(0.28f, [&](int i, float x) {
                // The multipliers are not whole numbers, so the partials do not fuse into one
                // pitch: 420 Hz is joined by about 617, 811 and 1096 Hz. The filter is tuned to
                // five times the base, so `metalHz` moves the whole sound.
                float v = o1.Square(t.metalHz) + o2.Square(t.metalHz * 1.47f) + o3.Square(t.metalHz * 1.93f) +
                          o4.Square(t.metalHz * 2.61f);
                f1.Process(v * 0.25f + nz.Next() * 0.2f);
                Put(mix, t, Metal, start + i, f1.band * Decay(x, 0.07f) * n.vel, 0.35f);
            });
            break;
        case Tom:
            each(0.35f, [&](int i, float x) {
                // The body sits an octave below the written note, and the envelope term bends the
                // pitch down from above it.
                float v = o1.Sine(hz * 0.5f * (1.0f + 0.6f * Decay(x, 0.04f))) * Decay(x, 0.14f);
                Put(mix, t, Tom, start + i, v * n.vel, -0.2f);
            });
            break;
        case Bass: {
            float rel = 0.04f;
            each(float(n.len) + rel, [&](int i, float x) {
                // The sweep updates the filter every 16 samples to save recomputing its
                // coefficients. Index 0 is included, so the filter is set before its first sample.
                if (i % 16 == 0) f1.Set(t.bassCut + t.bassEnv * Decay(x, t.bassDecay), t.bassQ);
                // `bassSub` is a crossfade: 0.35 mixes 65 percent saw with 35 percent of a square
                // wave one octave lower.
                float v = o1.Saw(hz) * (1.0f - t.bassSub) + o2.Square(hz * 0.5f) * t.bassSub;
                f1.Process(v);
                float env = Attack(x, 0.004f) * (x > n.len ? Decay(x - float(n.len), rel / 4.0f) : 1.0f);
                Put(mix, t, Bass, start + i, f1.low * env * n.vel, 0.0f);
            });
            break;
        }
        case Pad: {
            f1.Set(t.padCut, 0.7f);
            f2.Set(t.padCut, 0.7f);
            // Detune is given in semitones and converted to octaves for the power of two: 0.08
            // gives a ratio of about 1.0046 up, and its inverse down.
            float d = t.padDetune / 12.0f;
            float up = std::pow(2.0f, d), down = std::pow(2.0f, -d);
            // Spreading the starting phases keeps the three saws from lining up at the onset and
            // adding into one sharp peak.
            o2.phase = 0.33f;
            o3.phase = 0.66f;
            // The loop runs on for three release times after the key lifts, so the fade is far
            // along before the voice stops.
            each(float(n.len) + t.padRelease * 3.0f, [&](int i, float x) {
                float env = Smooth(x, float(n.len), t.padAttack, t.padRelease);
                float a = o1.Saw(hz), b = o2.Saw(hz * up), c = o3.Saw(hz * down);
                f1.Process(a + b * 0.7f);
                f2.Process(a + c * 0.7f);
                float w = env * n.vel * 0.35f;
                // The width comes from two half-panned signals: both contain the centre saw, the
                // left one adds the sharp copy and the right one the flat copy.
                Put(mix, t, Pad, start + i, f1.low * w, -0.5f);
                Put(mix, t, Pad, start + i, f2.low * w, 0.5f);
            });
            break;
        }
        case Lead: {
            f1.Set(t.leadCut, 1.1f);
            each(float(n.len) + 0.15f, [&](int i, float x) {
                // Vibrato at 5.5 Hz, blended in over the first 0.3 seconds so that short notes
                // stay steady. A `leadVibrato` of 0.5 bends the pitch by 0.012 * 0.5, or 0.6
                // percent each way.
                float vib = 1.0f + 0.012f * t.leadVibrato * std::sin(kTwoPi * 5.5f * x) * Smoothstep01(x / 0.3f);
                float v = o1.Square(hz * vib, t.leadPulse) * (1.0f - t.leadSaw) + o2.Saw(hz * vib * 1.004f) * t.leadSaw;
                f1.Process(v);
                float env = Attack(x, 0.01f) * (0.75f + 0.25f * Decay(x, 0.2f)) *
                            (x > n.len ? Decay(x - float(n.len), 0.04f) : 1.0f);
                Put(mix, t, Lead, start + i, f1.low * env * n.vel, 0.1f);
            });
            break;
        }
        case Arp:
            // The pluck ignores the held length and rings for four decay times, 0.72 seconds at a
            // decay of 0.18. Use `arpDecay` and not the note length to shorten it.
            each(t.arpDecay * 4.0f, [&](int i, float x) {
                if (i % 16 == 0) f1.Set(300.0f + t.arpCut * Decay(x, t.arpDecay * 0.6f), 1.3f);
                f1.Process(o1.Saw(hz) + 0.5f * o2.Square(hz * 2.0f, 0.3f));
                Put(mix, t, Arp, start + i, f1.low * Decay(x, t.arpDecay) * n.vel, -0.2f);
            });
            break;
        case Bell:
            // Rings for a fixed time whatever length the note asks for, so melodies played on this
            // voice overlap freely.
            each(2.2f, [&](int i, float x) {
                float mod = o2.Sine(hz * 3.5f) * 2.5f * Decay(x, 0.25f);
                // Frequency modulation by nudging the carrier's phase, which is counted in cycles.
                // A `mod` of 2 adds another hz / kRate per sample and so doubles the momentary
                // frequency. The modulator runs at 3.5 times the pitch, which gives inharmonic,
                // metallic partials.
                o1.phase += mod * hz / kRate * 0.5f;
                // Subtracting the floor wraps the phase into 0 to 1 in both directions; -0.2
                // becomes 0.8. This matters because the modulation can push the phase backwards.
                o1.phase -= std::floor(o1.phase);
                float v = o1.Sine(hz) * Decay(x, 0.6f) * Attack(x, 0.002f);
                Put(mix, t, Bell, start + i, v * n.vel, 0.3f);
            });
            break;
        case Keys:
            each(float(n.len) + 0.4f, [&](int i, float x) {
                // The same technique as the bell, but with the modulator at the note's own pitch,
                // so the added partials stay harmonic. Its quick decay makes the attack bright and
                // the sustain mellow.
                float mod = o2.Sine(hz) * 1.6f * Decay(x, 0.12f);
                o1.phase += mod * hz / kRate * 0.5f;
                o1.phase -= std::floor(o1.phase);
                float v = (o1.Sine(hz) + 0.2f * o3.Sine(hz * 2.0f)) * Decay(x, 0.9f) * Attack(x, 0.003f) *
                          (x > n.len ? Decay(x - float(n.len), 0.1f) : 1.0f);
                Put(mix, t, Keys, start + i, v * n.vel, -0.15f);
            });
            break;
    }
}

// --- effects ----------------------------------------------------------------

struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    float store = 0.0f;
    float Run(float x, float feedback, float damp) {
        float out = buf[i];
        // A one-pole low-pass inside the loop, so high frequencies die away faster than low ones.
        // It passes steady signals at full level, which means `feedback` has to stay below 1 for
        // the tail to fade.
        store = out * (1.0f - damp) + store * damp;
        buf[i] = x + store * feedback;
        if (++i == buf.size()) i = 0;
        return out;
    }
};
// Smears each echo from the combs into a denser cluster. As with `Comb`, the buffer has to be
// sized before the first call.
struct Allpass {
    std::vector<float> buf;
    size_t i = 0;
    float Run(float x) {
        float b = buf[i];
        buf[i] = x + b * 0.5f;
        if (++i == buf.size()) i = 0;
        return b - x;
    }
};

// Turns the mono send into stereo and adds it to `l` and `r` without replacing them: eight combs
// in parallel build the tail, then four allpass stages in series thicken it. The delays all differ
// so that their echoes do not fall together.
void Reverb(const std::vector<float>& in, std::vector<float>& l, std::vector<float>& r, float room, float damp) {
    const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int alls[4] = {556, 441, 341, 225};
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<Comb> c(8);
        std::vector<Allpass> a(4);
        // The second channel's lines are 23 samples longer, which makes its tail differ from the
        // first and gives a mono input its width.
        for (int k = 0; k < 8; ++k) c[k].buf.assign(combs[k] + ch * 23, 0.0f);
        for (int k = 0; k < 4; ++k) a[k].buf.assign(alls[k] + ch * 23, 0.0f);
        std::vector<float>& out = ch == 0 ? l : r;
        for (size_t i = 0; i < in.size(); ++i) {
            // The small input gain offsets the build-up in the combs. With a feedback of 0.84 each
            // comb raises a steady signal by 1 / 0.16 = 6.25; eight of them make 50, and 0.05
            // brings that to 2.5.
            float x = in[i] * 0.05f, sum = 0.0f;
            for (Comb& cb : c) sum += cb.Run(x, room, damp);
            for (Allpass& ap : a) sum = ap.Run(sum);
            out[i] += sum;
        }
    }
}

void Echo(const std::vector<float>& in, std::vector<float>& l, std::vector<float>& r, double seconds, float feedback) {
    // The delay must come to at least one sample, because the loop reads both buffers at `p`
    // before anything else.
    size_t d = size_t(seconds * kRate);
    std::vector<float> bl(d, 0.0f), br(d, 0.0f);
    size_t p = 0;
    Svf tl, tr;
    tl.Set(3500.0f, 0.7f);
    tr.Set(3500.0f, 0.7f);
    for (size_t i = 0; i < in.size(); ++i) {
        // Ping-pong: each repeat crosses to the other side, a little darker.
        float ol = bl[p], orr = br[p];
        // The input enters only the left line, and each line feeds the other. The slots are read
        // before being overwritten, which makes the delay exactly `d` samples. With a feedback of
        // 0.45 the repeats come out at 0.6 left, 0.27 right, 0.12 left, before filtering.
        tl.Process(in[i] + orr * feedback);
        tr.Process(ol * feedback);
        bl[p] = tl.low;
        br[p] = tr.low;
        l[i] += ol * 0.6f;
        r[i] += orr * 0.6f;
        if (++p == d) p = 0;
    }
}

}  // namespace

namespace {

// The common starting mix; each song then overrides what it needs. The tables must keep the
// element type and size of the `Tone` arrays, since they are copied as raw bytes.
Tone BaseTone() {
    Tone t;
    const float vol[kInstCount] = {0.9f, 0.55f, 0.5f, 0.22f, 0.18f, 0.2f, 0.3f, 0.5f, 0.6f, 0.35f, 0.3f, 0.3f, 0.3f, 0.35f};
    const float rev[kInstCount] = {0.05f, 0.3f, 0.3f, 0.1f, 0.1f, 0.2f, 0.2f, 0.25f, 0.0f, 0.6f, 0.35f, 0.35f, 0.6f, 0.4f};
    const float echo[kInstCount] = {0, 0, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0.25f, 0.3f, 0.4f, 0.15f};
    std::memcpy(t.vol, vol, sizeof vol);
    std::memcpy(t.rev, rev, sizeof rev);
    std::memcpy(t.echo, echo, sizeof echo);
    return t;
}

// The plan needs at least one letter for every bar, as the index is not checked. When `bars`
// changes, the plan string must change with it.
char Section(const char* plan, int bar) { return plan[bar]; }

// let_me_space: calm and spacious, the title screen; pads, bells and a gentle pulse.
Song LetMeSpace() {
    Song s;
    s.bpm = 80.0f;
    s.bars = 24;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.padCut = 1300.0f;
    t.padAttack = 1.4f;
    t.padRelease = 1.6f;
    t.roomSize = 0.9f;
    t.echoBeats = 0.75f;
    t.echoFeedback = 0.45f;
    t.vol[Kick] = 0.5f;
    t.vol[Bell] = 0.22f;
    t.vol[Keys] = 0.32f;
    // Each chord lasts two bars, so the progression takes 8 and goes round three times in 24. A
    // whole number of rounds lets the last chord lead back into the first at the loop.
    const std::vector<Chord> prog = {{38, {0, 4, 7, 11, 14}}, {35, {0, 3, 7, 10, 14}}, {43, {0, 4, 7, 11, 14}},
                                     {45, {0, 5, 7, 9, 14}}};
    const char* plan = "IIIIIIIIAAAAAAAABBBBBBBO";
    Melody m{{2, 4, 6, 7, 9, 11, 1}, 66, 86, 7u, 35};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[(bar / 2) % 4];
        char sec = Section(plan, bar);
        if (bar % 2 == 0) {
            PadChord(s, bar, 2, ch, 12, 0.55f);
            s.Add(bar, 0, 31.0, float(ch.root - 12 + 12), 0.5f, Bass);
        }
        // Bells: dotted eighths climbing through the chord.
        for (int k = 0, i = (bar % 2) * 2; i < 16; i += 6, ++k)
            s.Add(bar, i, 2, float(ch.root + 36 + ch.iv[(k + bar) % ch.iv.size()]), 0.5f, Bell);
        if (sec == 'A' || sec == 'B') {
            Drums(s, bar, "X.......o.......", Kick, 0.8f);
            Drums(s, bar, "..o...o...o...o.", Shaker, 0.7f);
        }
        if (sec == 'B') Drums(s, bar, "........x.......", Clap, 0.45f);
    }
    std::vector<Chord> per;
    // Expands the two-bar chords into one entry per bar, the form `MelodyPhrase` expects.
    for (int bar = 0; bar < 8; ++bar) per.push_back(prog[(bar / 2) % 4]);
    MelodyPhrase(s, 8, 8, per, m, 0, Keys, 0.7f);
    MelodyPhrase(s, 16, 8, per, m, 1, Keys, 0.7f);
    return s;
}

// black_out: dark and driving; four on the floor, rolling acid bass, cold pads.
Song BlackOut() {
    Song s;
    s.bpm = 128.0f;
    s.bars = 36;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.bassCut = 180.0f;
    t.bassEnv = 2200.0f;
    t.bassQ = 3.5f;
    t.bassDecay = 0.09f;
    t.bassSub = 0.35f;
    t.padCut = 900.0f;
    t.leadPulse = 0.3f;
    t.leadSaw = 0.6f;
    t.leadCut = 2600.0f;
    t.arpCut = 3000.0f;
    t.echoBeats = 0.75f;
    const std::vector<Chord> prog = {{33, {0, 3, 7, 10}}, {29, {0, 4, 7, 11}}, {31, {0, 4, 7, 10}}, {28, {0, 3, 7, 10}}};
    const char* plan = "IIIIAAAAAAAABBBBBBBBRRRRCCCCCCCCOOOO";
    Melody m{{9, 11, 0, 2, 4, 5, 7}, 64, 81, 101u, 55};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[bar % 4];
        char sec = Section(plan, bar);
        bool beat = sec != 'R';
        if (beat) Drums(s, bar, "X...X...X...X...", Kick);
        // The breakdown swaps the rolling line for one note held over half the bar, which leaves
        // room while the kick is out.
        BassBar(s, bar, sec == 'R' ? "1-------........" : "1.81.81.1.81.8.5", ch, sec == 'I' || sec == 'O' ? 0.8f : 1.0f);
        if (sec != 'I' && sec != 'O') {
            PadChord(s, bar, 1, ch, 24, sec == 'R' ? 0.7f : 0.45f);
            Drums(s, bar, "..x...x...x...x.", HatO, 0.8f);
        }
        if (sec == 'B' || sec == 'C') {
            Drums(s, bar, "....X.......X...", Clap);
            Drums(s, bar, "oxoxoxoxoxoxoxox", HatC, 0.7f);
        }
        if (sec == 'R' || sec == 'C') ArpBar(s, bar, ch, 36, 2, Arp, 0.5f);
        if (sec == 'O' || sec == 'I') Drums(s, bar, "..o...o...o...o.", HatC, 0.8f);
        if (bar % 4 == 3 && sec != 'R') Drums(s, bar, "............x.xx", Snare, 0.6f);
    }
    std::vector<Chord> per = {prog[0], prog[1], prog[2], prog[3]};
    // Variants are derived from the bar: 3 and 4 here, 7 and 8 in the later section. The odd ones,
    // 3 and 7, end their motifs with a fall and the even ones do not. Each phrase starts on a
    // multiple of 4, in line with the four-bar progression.
    for (int b = 12; b < 20; b += 4) MelodyPhrase(s, b, 4, per, m, b / 4);
    for (int b = 24; b < 32; b += 4) MelodyPhrase(s, b, 4, per, m, b / 4 + 1);
    return s;
}

// rest_room: laid back and groovy; swung hats, electric piano, a walking bass.
Song RestRoom() {
    Song s;
    s.bpm = 94.0f;
    s.bars = 28;
    // At 94 bpm a sixteenth is about 160 ms, so the odd steps arrive about 51 ms late.
    s.swing = 0.32f;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.bassCut = 600.0f;
    t.bassEnv = 600.0f;
    t.bassQ = 0.9f;
    t.bassSub = 0.7f;
    t.leadPulse = 0.5f;
    t.leadSaw = 0.15f;
    t.leadCut = 1800.0f;
    t.leadVibrato = 0.5f;
    t.padCut = 1500.0f;
    t.vol[Pad] = 0.22f;
    t.vol[Keys] = 0.42f;
    t.vol[Kick] = 0.8f;
    const std::vector<Chord> prog = {{31, {0, 3, 7, 10, 14}}, {36, {0, 4, 7, 10, 14}}, {29, {0, 4, 7, 11, 14}},
                                     {26, {0, 3, 7, 10, 14}}};
    const char* plan = "IIIIAAAAAAAABBBBBBBBRRRRAAAO";
    Melody m{{5, 7, 9, 10, 0, 2, 4}, 65, 82, 55u, 45};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[bar % 4];
        char sec = Section(plan, bar);
        // Keys: chord stabs on the off-beats.
        for (int step : {3, 10})
            for (size_t k = 1; k < ch.iv.size(); ++k) s.Add(bar, step, 2.5, float(ch.root + 24 + ch.iv[k]), 0.55f, Keys);
        BassBar(s, bar, sec == 'R' ? "1---------------" : "1--..1.5-.8..7.5", ch, 0.9f);
        // The steady hits are all on even steps and keep straight time; only the soft one at step
        // 15 is delayed by the swing.
        Drums(s, bar, "x.x.x.x.x.x.x.xo", HatC, sec == 'I' ? 0.6f : 0.9f);
        if (sec != 'I' && sec != 'R') {
            Drums(s, bar, "X.....x...X..o..", Kick);
            Drums(s, bar, "....X.......X...", Snare, 0.8f);
            PadChord(s, bar, 1, ch, 12, 0.4f);
        }
        if (sec == 'R') Drums(s, bar, "o.o.o.o.o.o.o.o.", Shaker, 0.8f);
        if (sec == 'O' || sec == 'I') Drums(s, bar, "X.........X.....", Kick, 0.7f);
    }
    std::vector<Chord> per = {prog[0], prog[1], prog[2], prog[3]};
    MelodyPhrase(s, 12, 4, per, m, 0);
    MelodyPhrase(s, 16, 4, per, m, 1);
    // Three bars only, so the tune stops before the closing bar of the plan.
    MelodyPhrase(s, 24, 3, per, m, 2);
    return s;
}

// lost_space: drifting and mysterious; echoing plucks, a half-time pulse, bells.
Song LostSpace() {
    Song s;
    s.bpm = 100.0f;
    s.bars = 32;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.padCut = 1000.0f;
    t.padAttack = 1.0f;
    t.padRelease = 1.4f;
    t.arpCut = 1800.0f;
    t.arpDecay = 0.14f;
    t.echoBeats = 0.75f;
    t.echoFeedback = 0.55f;
    t.roomSize = 0.9f;
    t.bassCut = 250.0f;
    t.bassEnv = 300.0f;
    t.bassSub = 0.8f;
    t.vol[Arp] = 0.28f;
    t.echo[Arp] = 0.55f;
    t.vol[Bell] = 0.3f;
    const std::vector<Chord> prog = {{28, {0, 3, 7, 14}}, {29, {0, 4, 7, 11, 18}}, {24, {0, 4, 7, 11}},
                                     {35, {0, 3, 6, 10}}};
    const char* plan = "IIIIIIIIAAAAAAAABBBBBBBBCCCCOOOO";
    Melody m{{4, 5, 7, 9, 11, 0, 2}, 64, 84, 313u, 30};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[(bar / 2) % 4];
        char sec = Section(plan, bar);
        if (bar % 2 == 0) PadChord(s, bar, 2, ch, 24, 0.5f);
        // Climbing only: eight notes at two steps each cover both octaves of a four-note chord,
        // and start again from the bottom in the next bar. A five-note chord has ten tones, so its
        // top two are not reached.
        ArpBar(s, bar, ch, 36, 2, Arp, 0.55f, false);
        if (sec != 'I' && sec != 'O') {
            if (bar % 2 == 0) s.Add(bar, 0, 30.0, float(ch.root + 12), 0.8f, Bass);
            Drums(s, bar, "X.........X.....", Kick, 0.9f);
            Drums(s, bar, "........X.......", Snare, 0.7f);
            Drums(s, bar, "..o...o...o...oo", HatC, 0.8f);
        }
        if (sec == 'C' && bar % 2 == 1) s.Add(bar, 12, 2, 45, 0.6f, Tom);
        if (sec == 'O') Drums(s, bar, "X...............", Kick, 0.6f);
    }
    std::vector<Chord> per;
    for (int bar = 0; bar < 8; ++bar) per.push_back(prog[(bar / 2) % 4]);
    MelodyPhrase(s, 16, 8, per, m, 0, Bell, 0.75f);
    MelodyPhrase(s, 24, 4, per, m, 1, Bell, 0.6f);
    return s;
}

// product_line: the boss fights; fast, mechanical, clanging metal over a riveting bass.
Song ProductLine() {
    Song s;
    s.bpm = 152.0f;
    s.bars = 40;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.bassCut = 300.0f;
    t.bassEnv = 2500.0f;
    t.bassQ = 2.5f;
    t.bassDecay = 0.06f;
    t.bassSub = 0.3f;
    t.leadPulse = 0.25f;
    t.leadSaw = 0.3f;
    t.leadCut = 4000.0f;
    t.leadVibrato = 0.0f;
    t.metalHz = 380.0f;
    t.padCut = 1200.0f;
    t.vol[Metal] = 0.35f;
    t.vol[Bass] = 0.7f;
    t.vol[Pad] = 0.25f;
    t.roomSize = 0.75f;
    const std::vector<Chord> prog = {{36, {0, 3, 7, 10}}, {36, {0, 3, 7, 10}}, {32, {0, 4, 7, 11}}, {34, {0, 4, 7, 10}},
                                     {36, {0, 3, 7, 10}}, {36, {0, 3, 7, 10}}, {37, {0, 4, 7, 11}}, {35, {0, 3, 6, 9}}};
    const char* plan = "IIIIAAAAAAAABBBBBBBBRRRRAAAABBBBBBBBOOOO";
    Melody m{{0, 2, 3, 5, 7, 8, 11}, 67, 84, 909u, 70};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[bar % 8];
        char sec = Section(plan, bar);
        // Outside the breakdown the kicks are grouped 3 + 3 + 2 steps, twice per bar, which pulls
        // against the even hats.
        Drums(s, bar, sec == 'R' ? "X.......X......." : "X..X..X.X..X..X.", Kick);
        Drums(s, bar, "..x...x...x.x.xX", Metal, sec == 'R' ? 1.0f : 0.8f);
        BassBar(s, bar, sec == 'R' ? "1-.1-.1-.1-.8-.8" : "1181118111811181", ch);
        if (sec == 'A' || sec == 'B') {
            Drums(s, bar, "....X.......X..x", Snare);
            Drums(s, bar, "XxxxXxxxXxxxXxxx", HatC, 0.7f);
            if (bar % 2 == 0) PadChord(s, bar, 2, ch, 24, 0.4f);
        }
        if (sec == 'B') {
            // The riff: the chord in hammering eighths, high.
            ArpBar(s, bar, ch, 36, 2, Arp, 0.6f, true);
        }
        if (sec == 'O' || sec == 'I') Drums(s, bar, "x.x.x.x.x.x.x.x.", HatC, 0.6f);
        // The fill closes every eighth bar. Bar 23 would also qualify but lies in the breakdown,
        // where the snare is silent.
        if (bar % 8 == 7 && sec != 'R') Drums(s, bar, "........XxXxXXXX", Snare, 0.7f);
    }
    std::vector<Chord> per(prog.begin(), prog.end());
    MelodyPhrase(s, 12, 8, per, m, 0);
    MelodyPhrase(s, 28, 8, per, m, 1);
    return s;
}

// logic: the last boss; urgent and intricate, interlocking arpeggios over breakbeats.
Song Logic() {
    Song s;
    s.bpm = 140.0f;
    s.bars = 40;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.bassCut = 250.0f;
    t.bassEnv = 1600.0f;
    t.bassQ = 1.8f;
    t.bassSub = 0.5f;
    t.arpCut = 3500.0f;
    t.arpDecay = 0.1f;
    t.leadSaw = 0.7f;
    t.leadPulse = 0.4f;
    t.leadCut = 3500.0f;
    t.padCut = 1600.0f;
    t.vol[Arp] = 0.26f;
    t.vol[Bell] = 0.2f;
    t.vol[Tom] = 0.55f;
    t.echoBeats = 0.5f;
    const std::vector<Chord> prog = {{38, {0, 3, 7, 10}}, {34, {0, 4, 7, 11}}, {31, {0, 3, 7, 10}}, {33, {0, 4, 7, 10}}};
    const char* plan = "IIIIAAAAAAAABBBBBBBBRRRRCCCCCCCCCCCCOOOO";
    Melody m{{2, 4, 5, 7, 9, 10, 1}, 65, 86, 4242u, 65};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[bar % 4];
        char sec = Section(plan, bar);
        // One note per step gives 16 notes against a cycle of 14, so each bar runs up and down
        // once, then touches the two lowest tones again before the restart.
        ArpBar(s, bar, ch, 36, 1, Arp, 0.55f, true);
        PadChord(s, bar, 1, ch, 24, sec == 'I' || sec == 'R' ? 0.55f : 0.4f);
        if (sec == 'R' || sec == 'C') {
            // A second line in threes against the sixteenths.
            for (int k = 0, i = 0; i < 16; i += 3, ++k)
                s.Add(bar, i, 2, float(ch.root + 48 + ch.iv[k % ch.iv.size()]), 0.5f, Bell);
        }
        if (sec != 'I' && sec != 'R') {
            Drums(s, bar, bar % 2 == 0 ? "X.....X...X....." : "X.X...X....X..X.", Kick);
            Drums(s, bar, "....X..o.X..X..o", Snare);
            Drums(s, bar, "xoxoxoxoxoxoxoxo", HatC, 0.8f);
            BassBar(s, bar, "1.1.1.1.8.1.5.1.", ch);
        }
        if (sec == 'O') BassBar(s, bar, "1.......1.......", ch, 0.8f);
        if (bar % 4 == 3 && sec != 'I') {
            // Four toms descend through the last beat of every fourth bar while getting louder,
            // leading into the next section.
            s.Add(bar, 12, 1, 50, 0.8f, Tom);
            s.Add(bar, 13, 1, 47, 0.8f, Tom);
            s.Add(bar, 14, 1, 43, 0.9f, Tom);
            s.Add(bar, 15, 1, 40, 1.0f, Tom);
        }
    }
    std::vector<Chord> per = {prog[0], prog[1], prog[2], prog[3]};
    for (int b = 12; b < 20; b += 4) MelodyPhrase(s, b, 4, per, m, b / 4);
    for (int b = 24; b < 36; b += 4) MelodyPhrase(s, b, 4, per, m, b / 4 + 2);
    return s;
}

// city: the ending; warm and reflective, electric piano, a singing lead.
Song City() {
    Song s;
    s.bpm = 88.0f;
    s.bars = 32;
    s.tone = BaseTone();
    Tone& t = s.tone;
    t.bassCut = 500.0f;
    t.bassEnv = 500.0f;
    t.bassQ = 0.8f;
    t.bassSub = 0.75f;
    t.padCut = 1700.0f;
    t.padAttack = 0.8f;
    t.leadSaw = 0.5f;
    t.leadPulse = 0.5f;
    t.leadCut = 2200.0f;
    t.leadVibrato = 0.6f;
    t.vol[Keys] = 0.4f;
    t.vol[Kick] = 0.7f;
    t.vol[Lead] = 0.28f;
    t.roomSize = 0.88f;
    const std::vector<Chord> prog = {{29, {0, 4, 7, 11, 14}}, {31, {0, 4, 7, 9, 14}}, {28, {0, 3, 7, 10}},
                                     {33, {0, 3, 7, 10, 14}}, {26, {0, 3, 7, 10, 14}}, {31, {0, 4, 7, 10, 14}},
                                     {24, {0, 4, 7, 11, 14}}, {33, {0, 3, 7, 10}}};
    const char* plan = "IIIIAAAAAAAABBBBBBBBRRRRBBBBBBBO";
    Melody m{{0, 2, 4, 5, 7, 9, 11}, 64, 84, 777u, 45};
    for (int bar = 0; bar < s.bars; ++bar) {
        const Chord& ch = prog[bar % 8];
        char sec = Section(plan, bar);
        // Keys on every beat, the top note moving.
        for (int beat = 0; beat < 4; ++beat)
            for (size_t k = 1; k < ch.iv.size(); ++k)
                s.Add(bar, beat * 4, 3.5, float(ch.root + 24 + ch.iv[k]), beat == 0 ? 0.6f : 0.42f, Keys);
        PadChord(s, bar, 1, ch, 12, 0.4f);
        if (sec != 'I' && sec != 'R') {
            // The '7' follows the chord's fourth entry, so over the second chord, whose entry is
            // 9, it plays the sixth.
            BassBar(s, bar, "1-----.5--8---7-", ch, 0.9f);
            Drums(s, bar, "X.......X.x.....", Kick);
            Drums(s, bar, "....x.......x...", Snare, 0.7f);
            Drums(s, bar, "x.x.x.x.x.x.x.x.", HatC, 0.6f);
        }
        if (sec == 'R') Drums(s, bar, "o.o.o.o.o.o.o.o.", Shaker, 0.8f);
        if (sec == 'O' || sec == 'R') s.Add(bar, 0, 15.0, float(ch.root + 12), 0.6f, Bass);
    }
    std::vector<Chord> per(prog.begin(), prog.end());
    MelodyPhrase(s, 12, 8, per, m, 0);
    MelodyPhrase(s, 24, 7, per, m, 1);
    return s;
}

// The numbers must match those in `TrackTable`. Any index without its own case yields the last
// song.
Song Compose(int index) {
    switch (index) {
        case 0: return LetMeSpace();
        case 1: return BlackOut();
        case 2: return RestRoom();
        case 3: return LostSpace();
        case 4: return ProductLine();
        case 5: return Logic();
        default: return City();
    }
}

}  // namespace

// Built once on the first call and kept for the life of the program, so the returned reference
// stays valid.
const std::vector<TrackSpec>& TrackTable() {
    static const std::vector<TrackSpec> table = {
        {"let_me_space.ogg", 0}, {"black_out.ogg", 1}, {"rest_room.ogg", 2}, {"lost_space.ogg", 3},
        {"product_line.ogg", 4}, {"logic.ogg", 5},     {"city.ogg", 6},
    };
    return table;
}

// Returns interleaved stereo, left sample first, holding 2 * loop values for exactly one pass of
// the song.
std::vector<int16_t> RenderTrack(const TrackSpec& info) {
    Song song = Compose(info.index);
    const size_t loop = size_t(std::llround(song.Length() * kRate));
    Mix mix(2 * loop);
    // Two passes of the same notes; the second is kept, already carrying the tails
    // that ring over from the end of the first.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < song.notes.size(); ++k) {
            Note n = song.notes[k];
            // The shift uses the rounded loop length and not `Length()`, so the second pass lies a
            // whole number of samples after the first and lines up with the window cut out below.
            n.start += double(pass) * double(loop) / kRate;
            // Multiplying by a large odd constant scatters the note numbers into unlike seeds. The
            // pass is left out on purpose: each note gets the same noise both times, as a
            // repeating loop should.
            RenderNote(mix, song.tone, n, uint32_t(k * 2654435761u) ^ 0x5EEDu);
        }
    std::vector<float> l = mix.l, r = mix.r;
    // Both effects read their own mono sends and add to the stereo copies, so the echoes are not
    // fed into the reverb.
    Echo(mix.echo, l, r, song.tone.echoBeats * 60.0 / song.bpm, song.tone.echoFeedback);
    Reverb(mix.rev, l, r, song.tone.roomSize, song.tone.damp);
    // The loop starts half a step before the first downbeat, so the join never falls
    // on a note's first sample.
    const size_t from = loop - size_t(song.Step() * 0.5 * kRate);
    // The mix is first scaled so only its loudest peaks reach the soft clipper's knee,
    // then brought to a peak of three eighths of full scale: the effects, which their
    // mixer holds under half of it, play on top without the sum reaching full scale.
    float raw = 1e-6f;
    // One peak for both channels, so scaling keeps the stereo balance. Starting from a tiny value
    // instead of zero keeps the division below defined for a silent song.
    for (size_t i = from; i < from + loop; ++i) raw = std::max({raw, std::fabs(l[i]), std::fabs(r[i])});
    const float drive = 1.1f / raw;
    float peak = 1e-6f;
    for (size_t i = from; i < from + loop; ++i)
        peak = std::max({peak, std::fabs(SoftClip(l[i] * drive)), std::fabs(SoftClip(r[i] * drive))});
    // The peak is measured again after clipping because the clipper is not linear. The loudest
    // sample then comes to 0.375 * 32767, about 12288.
    const float gain = 0.375f / peak;
    std::vector<int16_t> out(2 * loop);
    for (size_t i = 0; i < loop; ++i) {
        out[2 * i] = int16_t(std::lround(std::clamp(SoftClip(l[from + i] * drive) * gain, -1.0f, 1.0f) * 32767.0f));
        out[2 * i + 1] = int16_t(std::lround(std::clamp(SoftClip(r[from + i] * drive) * gain, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

// Builds the complete Ogg Vorbis file in memory. The set-up order matters: the encoder settings go
// into `vi` first, the analysis state is made from `vi`, and the block from that state.
std::vector<uint8_t> EncodeTrack(const TrackSpec& info) {
    std::vector<int16_t> pcm = RenderTrack(info);
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 2, kRate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", info.file);
    vorbis_comment_add_tag(&vc, "ARTIST", "the VESPRA team");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x56535052 + info.index);  // fixed serial: same bytes every build
    // A page only points into buffers owned by the stream, which later calls may reuse, so its
    // bytes are copied out at once.
    auto writePage = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing forces the headers out even though they do not fill a page, so the audio starts on
    // a fresh one, as the format requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) writePage(og);
    const size_t frames = pcm.size() / 2, chunk = 4096;
    bool eos = false;
    // The loop ends on `eos`, not on `at`: once the samples run out, one more round with n = 0 is
    // needed to drain the encoder.
    for (size_t at = 0; !eos;) {
        size_t n = std::min(chunk, frames - at);
        if (n == 0) {
            // A count of zero tells the encoder that the input is over, so it can release its last
            // blocks and mark the final packet.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // Asked for anew for each chunk, as the library may move its buffer. The samples are
            // also split here from interleaved into one array per channel.
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = pcm[2 * (at + i)] / 32768.0f;
                buf[1][i] = pcm[2 * (at + i) + 1] / 32768.0f;
            }
            vorbis_analysis_wrote(&vd, int(n));
            at += n;
        }
        // The encoder works with its own block sizes, so one chunk may yield several blocks or
        // none; whatever is left waits for the next chunk.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Unlike a flush, this hands out a page only when enough data has gathered or the
                // stream ends, which keeps the page overhead low.
                while (!eos && ogg_stream_pageout(&os, &og)) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Makes sure the loop ends: if no page carried the end mark after the input ran out,
        // whatever remains is written and the loop stops.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og)) writePage(og);
            eos = true;
        }
    }
    // Torn down in reverse order of creation; `vi` goes last because the analysis state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
