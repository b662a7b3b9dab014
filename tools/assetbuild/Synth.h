// Small synthesis kit shared by the sound effects and the music: deterministic noise,
// band-limited oscillators, filters and envelopes. Everything runs at 44.1 kHz.
#pragma once
#include <cmath>
#include <cstdint>

namespace Synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

struct Noise {
    uint32_t s = 22222u;
    float Next() {  // uniform in [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(int32_t(s)) / 2147483648.0f;
    }
};

inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

struct Osc {
    float phase = 0.0f;  // 0..1
    float Sine(float hz) {
        float v = std::sin(kTwoPi * phase);
        Step(hz);
        return v;
    }
    float Saw(float hz) {
        float dt = hz / kRate;
        float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        Step(hz);
        return v;
    }
    float Square(float hz, float width = 0.5f) {
        float dt = hz / kRate;
        float v = phase < width ? 1.0f : -1.0f;
        v += PolyBlep(phase, dt);
        float t2 = phase - width;
        if (t2 < 0.0f) t2 += 1.0f;
        v -= PolyBlep(t2, dt);
        Step(hz);
        return v;
    }
    float Tri(float hz) {
        float v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        Step(hz);
        return v;
    }
    void Step(float hz) {
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
};

// State-variable filter (topology-preserving), low, band and high outputs.
struct Svf {
    float ic1 = 0.0f, ic2 = 0.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;
    float k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    // Sets the cutoff (Hz) and resonance; costs a tan(), so sweeps update it sparingly.
    void Set(float cutoff, float q) {
        cutoff = std::fmin(std::fmax(cutoff, 10.0f), kRate * 0.45f);
        float g = std::tan(kPi * cutoff / kRate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void Process(float x) {
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    void Run(float x, float cutoff, float q) {
        Set(cutoff, q);
        Process(x);
    }
};

inline float Decay(float t, float time) { return std::exp(-t / time); }
inline float Attack(float t, float time) { return t >= time ? 1.0f : t / time; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }
inline float SoftClip(float x) { return std::tanh(x); }
inline float Smoothstep01(float x) {
    x = std::fmin(std::fmax(x, 0.0f), 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
// A held note's level: rises over attack, holds until held seconds, then releases.
inline float Smooth(float x, float held, float attack, float release) {
    float up = Smoothstep01(x / attack);
    if (x <= held) return up;
    return Smoothstep01(held / attack) * std::exp(-(x - held) / release);
}

}  // namespace Synth
