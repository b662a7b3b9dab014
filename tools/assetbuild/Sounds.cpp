// Sound effects: each is a short function of time built from the synthesis kit, then
// normalised to its own peak level and given a click-free end.
//
// Levels: the effects mixer limits its sum to half of full scale and the music peaks
// near three eighths of it, so the two together never reach full scale. Each
// effect's peak below is its level among the others, scaled by kHeadroom so that a
// single effect, the loudest explosion included, stays under the mixer's limit and
// only overlapping ones are held down by it.
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Synth.h"

using namespace Synth;

namespace {

constexpr float kHeadroom = 0.5f;  // -6 dB: the loudest effect (0.9 below) peaks at 0.45

// Renders seconds of f(t, i), scales it to peak, fades in over attack and out over the
// last 5 ms.
std::vector<int16_t> Render(float seconds, float peak, float attack, const std::function<float(float)>& f) {
    int n = int(seconds * kRate);
    std::vector<float> v(n);
    float top = 1e-6f;
    for (int i = 0; i < n; ++i) {
        v[i] = f(float(i) / kRate);
        top = std::max(top, std::fabs(v[i]));
    }
    int fade = kRate / 200;
    int in = std::max(1, int(attack * kRate));
    std::vector<int16_t> out(n);
    for (int i = 0; i < n; ++i) {
        float g = kHeadroom * peak / top;
        if (i < in) g *= float(i) / float(in);
        if (i >= n - fade) g *= float(n - 1 - i) / float(fade);
        out[i] = int16_t(std::lround(std::clamp(v[i] * g, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

std::vector<int16_t> Bosu33() {  // deep muffled explosion
    Noise nz{101u};
    Svf lp;
    Osc o;
    // The filter cutoff falls from 1550 Hz towards 150 Hz while the sine drops from 105 Hz towards
    // 35 Hz. Capturing by reference is enough, since Render finishes calling this before the
    // locals go away.
    return Render(0.9f, 0.85f, 0.002f, [&](float t) {
        lp.Run(nz.Next(), 150.0f + 1400.0f * Decay(t, 0.08f), 0.8f);
        float thump = o.Sine(35.0f + 70.0f * Decay(t, 0.06f)) * Decay(t, 0.25f);
        return SoftClip(1.6f * (lp.low * 2.5f * Decay(t, 0.28f) + thump));
    });
}

std::vector<int16_t> Power35() {  // short electronic tick
    Osc a, b;
    return Render(0.09f, 0.5f, 0.001f, [&](float t) {
        // The pitch starts at 2400 Hz and settles near 1500 Hz within a few hundredths of a
        // second; the sine follows one octave below the square.
        float hz = 1500.0f + 900.0f * Decay(t, 0.01f);
        return (a.Square(hz, 0.3f) * 0.5f + b.Sine(hz * 0.5f)) * Decay(t, 0.025f);
    });
}

std::vector<int16_t> Power36() {  // bright pop of an enemy bursting
    Noise nz{202u};
    Svf bp;
    Osc o;
    return Render(0.32f, 0.7f, 0.001f, [&](float t) {
        // The band's centre slides from 5500 Hz towards 2500 Hz, and the triangle falls faster,
        // from 1080 Hz towards 180 Hz.
        bp.Run(nz.Next(), 2500.0f + 3000.0f * Decay(t, 0.04f), 1.2f);
        float tone = o.Tri(180.0f + 900.0f * Decay(t, 0.03f)) * Decay(t, 0.09f);
        return bp.band * 1.8f * Decay(t, 0.08f) + tone * 0.8f;
    });
}

std::vector<int16_t> Power39() {  // pickup chime: two bell notes rising
    Osc a, b, c2, d;
    return Render(0.3f, 0.55f, 0.002f, [&](float t) {
        // About 1319 Hz and 1976 Hz. The extra partial at 2.76 times the pitch is no whole
        // multiple, which is what makes the tone bell-like.
        float f1 = NoteHz(88), f2 = NoteHz(95);
        float n1 = (a.Sine(f1) + 0.3f * b.Sine(f1 * 2.76f)) * Decay(t, 0.06f);
        float t2 = t - 0.06f;
        // The second note's oscillators stay at phase 0 until 60 ms have passed, and its own short
        // attack avoids a click where it joins the first.
        float n2 = t2 > 0 ? (c2.Sine(f2) + 0.3f * d.Sine(f2 * 2.76f)) * Decay(t2, 0.08f) * Attack(t2, 0.002f) : 0.0f;
        return n1 + n2;
    });
}

std::vector<int16_t> Puu54() {  // the player destroyed
    Noise nz{303u};
    Svf lp, lp2;
    Osc o;
    return Render(1.1f, 0.85f, 0.001f, [&](float t) {
        // A saw falling from 540 Hz towards 40 Hz and a layer of noise each get their own closing
        // low-pass, so both darken as they fade; SoftClip then drives the sum into mild
        // distortion.
        float saw = o.Saw(40.0f + 500.0f * Decay(t, 0.15f));
        lp.Run(saw, 300.0f + 3000.0f * Decay(t, 0.12f), 2.0f);
        lp2.Run(nz.Next(), 400.0f + 5000.0f * Decay(t, 0.1f), 0.7f);
        return SoftClip(2.0f * (lp.low * Decay(t, 0.35f) + lp2.low * 1.5f * Decay(t, 0.3f)));
    });
}

// A bomb thrown: a rising swish. It must carry over the music, which a plain band of
// noise at this peak would not (its peaks stand 13 dB over its body), so the band is
// driven into the soft clipper: the same peak, a denser and louder body.
std::vector<int16_t> Push13() {
    Noise nz{404u};
    Svf bp;
    return Render(0.24f, 0.9f, 0.03f, [&](float t) {
        bp.Run(nz.Next(), 600.0f + 14000.0f * t * t * 4.0f, 2.5f);
        return SoftClip(3.0f * bp.band * Decay(t, 0.1f));
    });
}

std::vector<int16_t> Puu21() {  // an enemy materialising
    Osc o, lfo;
    return Render(0.3f, 0.4f, 0.04f, [&](float t) {
        // The pitch climbs evenly from 280 to 780 Hz, with a 20 Hz wobble nine times a second on
        // top; the level swings between 0.4 and 1.0 at 28 Hz.
        float hz = 280.0f + 500.0f * (t / 0.3f);
        float trem = 0.7f + 0.3f * lfo.Sine(28.0f);
        return o.Sine(hz + 20.0f * std::sin(kTwoPi * 9.0f * t)) * trem * Decay(t, 0.12f);
    });
}

// The attack is only 22 samples, and the closing fade takes the last 220 of the 1764.
std::vector<int16_t> Pi29() {  // mesh damage: a short high beep with a sharp attack
    Osc a;
    return Render(0.04f, 0.38f, 0.0005f, [&](float t) { return a.Square(2400.0f, 0.5f) * 0.6f * Decay(t, 0.012f); });
}

std::vector<int16_t> Pyoro36() {  // warble with a low whump
    Osc a, b, mod;
    return Render(0.6f, 0.65f, 0.003f, [&](float t) {
        float whump = a.Sine(60.0f + 120.0f * Decay(t, 0.05f)) * Decay(t, 0.15f);
        // The modulator swings the pitch 180 Hz either way, 11 times a second, around a centre
        // that falls from 800 Hz towards 500 Hz.
        float warble = b.Sine(500.0f + 180.0f * mod.Sine(11.0f) + 300.0f * Decay(t, 0.2f)) * Decay(t, 0.22f) *
                       Attack(t, 0.02f);
        return whump + 0.5f * warble;
    });
}

std::vector<int16_t> Puu39() {  // a low blowing pulse
    Noise nz{505u};
    Svf lp;
    Osc o;
    return Render(0.75f, 0.6f, 0.05f, [&](float t) {
        // Half a sine wave: 0 at both ends and 1 at 0.375 s. It drives loudness and cutoff
        // together, so the noise is brightest, at 750 Hz, when it is loudest.
        float swell = std::sin(kPi * std::min(1.0f, t / 0.75f));
        lp.Run(nz.Next(), 250.0f + 500.0f * swell, 1.5f);
        return (lp.low * 2.0f + 0.5f * o.Sine(70.0f - 20.0f * t)) * swell;
    });
}

std::vector<int16_t> Power23() {  // extra life: a short rising fanfare
    // One oscillator pair per note, because the notes overlap while they decay and each needs its
    // own running phase.
    Osc a[4], b[4];
    const float notes[4] = {72, 76, 79, 84};
    const float starts[4] = {0.0f, 0.09f, 0.18f, 0.27f};
    return Render(1.05f, 0.6f, 0.002f, [&](float t) {
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i) {
            float tt = t - starts[i];
            if (tt < 0.0f) continue;
            // The last note rings over four times longer than the others and alone gets vibrato,
            // 0.6% either way at 6 Hz. The saw sits 0.3% above the square, so the two beat slowly,
            // about three times a second on the top note.
            float len = i == 3 ? 0.35f : 0.08f;
            float hz = NoteHz(notes[i]);
            float vib = i == 3 ? 1.0f + 0.006f * std::sin(kTwoPi * 6.0f * tt) : 1.0f;
            sum += (a[i].Square(hz * vib, 0.25f) * 0.4f + b[i].Saw(hz * vib * 1.003f) * 0.3f) * Decay(tt, len) *
                   Attack(tt, 0.004f);
        }
        return sum;
    });
}

std::vector<int16_t> Shoot05() {  // laser pew
    Osc a;
    return Render(0.1f, 0.32f, 0.001f, [&](float t) {
        // Most of the drop is over early: 2050 Hz at the start, about 975 Hz after 25 ms.
        return a.Square(350.0f + 1700.0f * Decay(t, 0.025f), 0.4f) * Decay(t, 0.035f);
    });
}

std::vector<int16_t> Puu71b() {  // a soft puff
    Noise nz{606u};
    Svf lp;
    Osc o;
    return Render(0.2f, 0.45f, 0.005f, [&](float t) {
        // Cutoff and sine both fall, from 1100 towards 200 Hz and from 300 towards 150 Hz, under
        // one shared decay.
        lp.Run(nz.Next(), 900.0f * Decay(t, 0.06f) + 200.0f, 0.9f);
        return (lp.low * 2.0f + 0.6f * o.Sine(150.0f + 150.0f * Decay(t, 0.04f))) * Decay(t, 0.06f);
    });
}

std::vector<int16_t> Don20() {  // hollow thump
    Osc a, b;
    Noise nz{707u};
    Svf bp;
    return Render(0.25f, 0.6f, 0.001f, [&](float t) {
        // A fixed, fairly narrow band at 400 Hz gives the knock its hollow colour while the sine
        // falls from 200 towards 90 Hz.
        bp.Run(nz.Next(), 400.0f, 3.0f);
        float body = a.Sine(90.0f + 110.0f * Decay(t, 0.03f)) * Decay(t, 0.08f);
        float ring = b.Tri(260.0f) * Decay(t, 0.04f) * 0.3f;
        return body + ring + bp.band * Decay(t, 0.03f);
    });
}

std::vector<int16_t> Don19() {  // heavy launch thud
    Osc a, b;
    Noise nz{808u};
    Svf lp;
    return Render(0.55f, 0.8f, 0.001f, [&](float t) {
        lp.Run(nz.Next(), 200.0f + 2500.0f * Decay(t, 0.03f), 0.8f);
        // The body falls from 128 Hz towards 38 Hz; the steady 55 Hz saw adds overtones at a
        // quarter of its level.
        float body = a.Sine(38.0f + 90.0f * Decay(t, 0.05f)) * Decay(t, 0.18f);
        float grit = b.Saw(55.0f) * Decay(t, 0.1f) * 0.25f;
        return SoftClip(1.5f * (body + grit + lp.low * Decay(t, 0.12f)));
    });
}

// A fizzle: a fast trill between two pitches over noise.
std::vector<int16_t> Trill(float seconds, float lo, float hi, float sweep, float rate, uint32_t seed) {
    Osc a;
    Noise nz{seed};
    Svf hp;
    // Captured by value and mutable: the callable carries its own oscillator, noise and filter,
    // and their state lasts from one sample to the next.
    return Render(seconds, 0.3f, 0.001f, [=](float t) mutable {
        // The first half of each cycle plays hi, the second lo; a rate of 60 therefore switches
        // pitch about every 8 ms. A sweep of 0.5 ends both pitches half as high again, -0.2 ends
        // them a fifth lower.
        bool up = std::fmod(t * rate, 1.0f) < 0.5f;
        float hz = (up ? hi : lo) * (1.0f + sweep * t / seconds);
        hp.Run(nz.Next(), 5000.0f, 0.7f);
        return (a.Square(hz, 0.5f) * 0.5f + hp.high * 0.4f) * Decay(t, seconds * 0.35f);
    });
}
std::vector<int16_t> Pyoro21() { return Trill(0.15f, 2000.0f, 2600.0f, 0.0f, 60.0f, 909u); }
std::vector<int16_t> Pyoro67() { return Trill(0.2f, 1200.0f, 1500.0f, -0.2f, 45.0f, 1001u); }
std::vector<int16_t> Pyoro29() { return Trill(0.18f, 1600.0f, 2000.0f, 0.5f, 70.0f, 1102u); }

std::vector<int16_t> Puu05() {  // a missile bursting: big crackling explosion
    Noise nz{1203u}, crackle{1304u};
    Svf lp;
    Osc o;
    return Render(1.3f, 0.9f, 0.001f, [&](float t) {
        lp.Run(nz.Next(), 200.0f + 6000.0f * Decay(t, 0.12f), 0.8f);
        float c = crackle.Next();
        // Only noise values beyond 0.985 pass, about 1.5% of samples or some 660 clicks a second,
        // thinning in loudness as the decay runs.
        float pops = std::fabs(c) > 0.985f ? c * 2.0f * Decay(t, 0.5f) : 0.0f;
        float boom = o.Sine(30.0f + 60.0f * Decay(t, 0.1f)) * Decay(t, 0.4f);
        return SoftClip(1.8f * (lp.low * 1.6f * Decay(t, 0.4f) + boom + pops));
    });
}

// Low byte first, as RIFF needs: 0x01020304 is written as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

}  // namespace

const std::vector<SoundSpec>& SoundTable() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The strings become the pack's entry names and the list order its item order.
    static const std::vector<SoundSpec> table = {
        {"bosu33", Bosu33},   {"power35", Power35}, {"power36", Power36}, {"power39", Power39}, {"puu54", Puu54},
        {"push13", Push13},   {"puu21", Puu21},     {"pi29", Pi29},       {"pyoro36", Pyoro36}, {"puu39", Puu39},
        {"power23", Power23}, {"shoot05", Shoot05}, {"puu71_b", Puu71b},  {"don20", Don20},     {"don19", Don19},
        {"pyoro21", Pyoro21}, {"pyoro67", Pyoro67}, {"pyoro29", Pyoro29}, {"puu05", Puu05},
    };
    return table;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes, so 36 of the 44 header bytes count. One
    // second of sound has 88200 data bytes and stores 88236.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    // Bytes per second, then bytes per sample frame and bits per sample; all three must agree with
    // 16-bit mono.
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is written as FE FF.
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    return out;
}
