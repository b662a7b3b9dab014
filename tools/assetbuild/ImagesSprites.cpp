// Sprite sheets: the player ("nuvelta"), enemies and their shots ("enemy"),
// particles ("effect") and the mesh strand ("sword"). Every rotating sprite faces
// +x; additive light on black throughout.
#include <algorithm>
#include <cmath>

#include "Images.h"
#include "Paint.h"

namespace {

constexpr float kPi = 3.14159265f;

Rect Cell32(int x, int y) { return {x, y, x + 32, y + 32}; }
Rect Cell128(int x, int y) { return {x, y, x + 128, y + 128}; }

float Ring(float d, float half) { return std::fabs(d) - half; }

// A disc whose radius wobbles with the angle.
float SdWobble(float x, float y, float r, float amp, float lobes, float phase) {
    float a = std::atan2(y, x);
    return std::sqrt(x * x + y * y) - (r + amp * std::sin(lobes * a + phase));
}

// Distance to a spiral arm r = a + b*theta, sampled as a polyline.
float SdSpiral(float x, float y, float start, float growth, float turns, float phase, float width) {
    float best = 1e9f;
    float px = 0, py = 0;
    int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        float t = turns * 2.0f * kPi * float(i) / float(steps);
        float r = start + growth * t;
        float qx = r * std::cos(t + phase), qy = r * std::sin(t + phase);
        if (i > 0) {
            float w = width * (1.0f - 0.6f * float(i) / float(steps));
            best = std::min(best, SdSegment(x, y, px, py, qx, qy, w));
        }
        px = qx;
        py = qy;
    }
    return best;
}

void Eyes(Canvas& c, Rect r, float ex, float ey, float size, Color col) {
    CellGlow(c, r, size, col, 1.0f, ex, -ey);
    CellGlow(c, r, size, col, 1.0f, ex, ey);
}

// --- player -----------------------------------------------------------------

void Player(Canvas& c) {
    Neon body = NeonFor(Pal::kPlayer, 1.0f, 0.3f);
    body.fill = Pal::kPlayerFill;
    // Head: an arrowhead, nose on +x, with two eyes.
    Rect head = Cell32(0, 0);
    CellGlow(c, head, 9.0f, Pal::kPlayerFill, 0.25f);
    CellNeon(c, head,
             [](float x, float y) {
                 return SdPolygon(x, y, {12.5f, 0.0f, -7.0f, -10.0f, -3.5f, 0.0f, -7.0f, 10.0f}) - 1.0f;
             },
             body, -1.0f, 0.0f);
    Eyes(c, head, 2.0f, 3.2f, 1.3f, {0.6f, 1.0f, 1.0f});
    // Tail: an oval body link, its front notch on +x.
    Rect tail = Cell32(32, 0);
    CellNeon(c, tail,
             [](float x, float y) {
                 return std::max(SdEllipse(x, y, 10.0f, 7.0f), -SdCircle(x - 11.0f, y, 3.5f));
             },
             body);
    CellGlow(c, tail, 2.2f, {1.0f, 0.95f, 0.8f}, 0.8f, -1.0f, 0.0f);
    // Tail end: a tapering tail with a forked fin at the back.
    Rect end = Cell32(64, 0);
    CellNeon(c, end,
             [](float x, float y) {
                 return SdPolygon(x, y, {9.0f, 0.0f, 3.0f, -6.5f, -12.0f, -7.5f, -6.0f, 0.0f, -12.0f, 7.5f, 3.0f, 6.5f}) -
                        0.8f;
             },
             body);
    CellGlow(c, end, 1.8f, {1.0f, 0.95f, 0.8f}, 0.8f, 3.0f, 0.0f);
    // Limbs: fins beside the head; the head lies 45 degrees below +x for segment 3
    // and 45 degrees above it for segment 4.
    for (int side = 0; side < 2; ++side) {
        Rect limb = Cell32(32 * side, 32);
        float axis = side == 0 ? 0.785f : -0.785f;
        CellNeon(c, limb,
                 [axis](float x, float y) {
                     Rotate(x, y, -axis);
                     return SdPolygon(x, y, {10.0f, 0.0f, 0.0f, -5.5f, -11.0f, 0.0f, 0.0f, 5.5f}) - 1.0f;
                 },
                 body);
        float jx = 6.0f * std::cos(axis), jy = 6.0f * std::sin(axis);
        CellGlow(c, limb, 1.8f, {1.0f, 0.95f, 0.8f}, 0.9f, jx, jy);
    }
    // Orb piece: a small green-white shard of a life orb.
    Rect piece = Cell32(96, 0);
    CellGlow(c, piece, 7.0f, {0.3f, 1.0f, 0.5f}, 0.35f);
    CellNeon(c, piece, [](float x, float y) { return SdPolygon(x, y, {7, 0, 0, -7, -7, 0, 0, 7}); },
             NeonFor({0.45f, 1.0f, 0.6f}, 1.0f, 0.6f));
    // Flake of the player's burst: a gold streak along x.
    Rect flake = Cell32(96, 32);
    CellNeon(c, flake, [](float x, float y) { return SdEllipse(x, y, 12.0f, 2.6f); }, NeonFor(Pal::kPlayer, 1.2f, 0.8f));
}

void LifeOrbs(Canvas& c) {
    const Color colours[4] = {{0.3f, 1.0f, 0.45f}, {0.25f, 0.85f, 1.0f}, {1.0f, 0.4f, 0.9f}, {1.0f, 0.95f, 0.7f}};
    for (int i = 0; i < 4; ++i) {
        Rect r = Cell32(32 * i, 64);
        Color col = colours[i];
        CellGlow(c, r, 8.0f, col, 0.4f);
        Neon n = NeonFor(col, 1.0f, 0.25f);
        CellNeon(c, r, [](float x, float y) { return SdCircle(x, y, 10.5f); }, n);
        // Larger values carry more rings and rays.
        for (int k = 0; k < i; ++k) {
            float rr = 6.5f - 1.8f * float(k);
            CellNeon(c, r, [rr](float x, float y) { return std::fabs(SdCircle(x, y, rr)) - 0.3f; },
                     NeonFor(col, 0.6f, 0.0f));
        }
        if (i == 3)
            CellNeon(c, r,
                     [](float x, float y) {
                         float a = std::atan2(y, x), rr = std::sqrt(x * x + y * y);
                         return std::max(std::fabs(std::sin(4.0f * a)) * rr - 0.8f, rr - 14.0f);
                     },
                     NeonFor({1.0f, 1.0f, 0.85f}, 0.6f, 0.3f));
        CellGlow(c, r, 3.0f, Pal::kWhite, 0.9f, -2.5f, -2.5f);
    }
}

// --- enemies ----------------------------------------------------------------

void Small(Canvas& c, Rect r, Color col, const Sdf& sdf, float fill = 0.22f) {
    CellNeon(c, r, sdf, NeonFor(col, 1.0f, fill));
}

void SmallEnemies(Canvas& c) {
    const Color green{0.3f, 1.0f, 0.4f};
    // Wanderer: a green diamond with an eye, pointing along its heading.
    Small(c, Cell32(0, 0), green, [](float x, float y) {
        float body = SdPolygon(x, y, {13.5f, 0.0f, 0.0f, -11.0f, -11.5f, 0.0f, 0.0f, 11.0f});
        return std::min(std::fabs(body) - 0.4f, std::fabs(SdCircle(x - 1.5f, y, 4.0f)) - 0.6f);
    });
    CellGlow(c, Cell32(0, 0), 2.0f, {0.8f, 1.0f, 0.8f}, 1.0f, 1.5f, 0.0f);
    // Flockers: birds (chevrons) pointing +x; the game turns them to face down.
    Small(c, Cell32(160, 32), {0.2f, 0.9f, 1.0f},
          [](float x, float y) { return SdPolygon(x, y, {12, 0, -8, -11, -3, 0, -8, 11}) - 0.5f; });
    Small(c, Cell32(160, 64), {0.55f, 0.7f, 1.0f}, [](float x, float y) {
        float a = SdPolygon(x, y, {11, 0, -7, -11, -2, 0, -7, 11});
        return std::min(Ring(a, 0.01f) + 0.5f, std::fabs(SdCircle(x + 1.0f, y, 13.0f)) - 0.2f);
    });
    Small(c, Cell32(160, 96), {0.2f, 1.0f, 0.75f}, [](float x, float y) {
        // Two chevrons in a row: the wobbling flock bird.
        float front = SdPolygon(x, y, {13, 0, 1, -11, 4, 0, 1, 11});
        float back = SdPolygon(x, y, {3, 0, -9, -11, -6, 0, -9, 11});
        return std::min(front, back) - 0.3f;
    });
    // Shooters (never turned): red sniper sight, orange cross, pink fan.
    Small(c, Cell32(224, 32), {1.0f, 0.25f, 0.2f}, [](float x, float y) {
        float ring = std::fabs(SdCircle(x, y, 9.0f)) - 1.0f;
        float cross = std::min(SdBox(x, y, 13.0f, 0.8f), SdBox(x, y, 0.8f, 13.0f));
        cross = std::max(cross, -SdCircle(x, y, 4.0f));
        return std::min({ring, cross, SdCircle(x, y, 1.8f)});
    });
    Small(c, Cell32(224, 64), {1.0f, 0.5f, 0.1f}, [](float x, float y) {
        float plus = std::min(SdBox(x, y, 12.0f, 4.0f, 1.5f), SdBox(x, y, 4.0f, 12.0f, 1.5f));
        return std::max(plus, -SdCircle(x, y, 2.5f));
    });
    Small(c, Cell32(224, 96), {1.0f, 0.3f, 0.5f}, [](float x, float y) {
        float d = SdCircle(x, y, 7.0f);
        for (int i = 0; i < 5; ++i) {
            float a = -kPi / 2 + 2 * kPi * float(i) / 5.0f;
            d = std::min(d, SdSegment(x, y, 0, 0, 12.5f * std::cos(a), 12.5f * std::sin(a), 1.6f));
        }
        return d;
    });
    // Spinner: a yellow pinwheel.
    Small(c, Cell32(192, 32), {1.0f, 0.95f, 0.2f}, [](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i < 4; ++i) {
            float u = x, v = y;
            Rotate(u, v, -kPi / 2 * float(i));
            d = std::min(d, SdPolygon(u, v, {0.0f, -1.5f, 12.5f, -6.0f, 11.0f, 2.0f}));
        }
        return std::min(d, SdCircle(x, y, 3.0f));
    });
    // Hopper: a lime blob with two eyes on top (it is squashed, never turned).
    Small(c, Cell32(32, 96), {0.7f, 1.0f, 0.2f}, [](float x, float y) { return SdBox(x, y - 1.0f, 11.0f, 8.0f, 6.0f); });
    CellGlow(c, Cell32(32, 96), 1.7f, Pal::kWhite, 1.0f, -4.0f, -3.0f);
    CellGlow(c, Cell32(32, 96), 1.7f, Pal::kWhite, 1.0f, 4.0f, -3.0f);
    // Worms: round segments with a head feature on +x.
    Small(c, Cell32(96, 32), {0.75f, 0.35f, 1.0f}, [](float x, float y) {
        float body = SdCircle(x, y, 9.0f);
        float jaws = std::min(SdSegment(x, y, 6, -5, 13, -2, 1.3f), SdSegment(x, y, 6, 5, 13, 2, 1.3f));
        return std::min(body, jaws);
    });
    Small(c, Cell32(96, 64), {1.0f, 0.3f, 1.0f},
          [](float x, float y) { return std::min(SdCircle(x, y, 8.5f), SdBox(x - 9.0f, y, 4.0f, 2.2f, 1.0f)); });
    Small(c, Cell32(96, 96), {0.45f, 0.45f, 1.0f}, [](float x, float y) {
        return std::min(std::fabs(SdCircle(x, y, 9.0f)) - 1.2f, SdSpiral(x, y, 0.5f, 1.0f, 1.1f, 0.0f, 1.2f));
    });
    // Links: snake links lime-yellow; the shared guard/chain link pale lavender.
    Small(c, Cell32(128, 224), {0.8f, 1.0f, 0.3f}, [](float x, float y) {
        return std::min(std::fabs(SdCircle(x, y, 8.0f)) - 1.0f, SdSegment(x, y, -13, 0, 13, 0, 1.2f));
    });
    Small(c, Cell32(128, 160), {0.8f, 0.78f, 1.0f},
          [](float x, float y) { return std::fabs(SdPolygon(x, y, RegularPolygon(6, 10.0f, 0.0f))) - 1.0f; });
    CellGlow(c, Cell32(128, 160), 2.5f, Pal::kWhite, 0.9f);
    // Spray tail link: an aqua tail fin pointing +x (drawn 1.5x, turned away).
    Small(c, Cell32(160, 160), {0.3f, 0.8f, 1.0f},
          [](float x, float y) {
              return SdPolygon(x, y, {11, 0, -4, -12, -1, -3, -11, 0, -1, 3, -4, 12}) - 0.6f;
          },
          0.35f);
    CellGlow(c, Cell32(160, 160), 2.2f, Pal::kWhite, 0.9f, 4.0f, 0.0f);
    // MergeBlob: a wobbling slime drop.
    Small(c, Cell32(192, 192), {0.45f, 1.0f, 0.5f},
          [](float x, float y) { return SdWobble(x, y, 10.5f, 1.3f, 5.0f, 0.4f); }, 0.4f);
    CellGlow(c, Cell32(192, 192), 2.5f, Pal::kWhite, 0.7f, -3.0f, -3.0f);
}

void Shots(Canvas& c) {
    // Shots: a white-hot core in a coloured shell, far brighter than any mesh strand.
    Rect plain = Cell32(128, 192);
    CellGlow(c, plain, 10.0f, Pal::kShot, 0.6f);
    CellNeon(c, plain, [](float x, float y) { return SdCircle(x, y, 8.0f); }, NeonFor(Pal::kShot, 1.1f, 0.75f));
    CellGlow(c, plain, 4.5f, Pal::kWhite, 1.3f);
    Rect drag = Cell32(160, 192);
    const Color orange{1.0f, 0.5f, 0.1f};
    CellGlow(c, drag, 8.0f, orange, 0.5f);
    CellNeon(c, drag, [](float x, float y) { return SdEllipse(x, y, 10.0f, 5.0f); }, NeonFor(orange, 1.0f, 0.7f));
    CellGlow(c, drag, 3.0f, Pal::kWhite, 1.1f, 3.0f, 0.0f);
    // Spiral shot and Missile share this: a dart pointing +x (grows to 120 px).
    Rect dart = Cell32(224, 224);
    const Color violet{0.85f, 0.35f, 1.0f};
    CellGlow(c, dart, 7.0f, violet, 0.5f);
    CellNeon(c, dart,
             [](float x, float y) { return SdPolygon(x, y, {12.0f, 0.0f, -7.0f, -7.0f, -3.0f, 0.0f, -7.0f, 7.0f}) - 0.8f; },
             NeonFor(violet, 1.0f, 0.7f));
    CellGlow(c, dart, 3.0f, Pal::kWhite, 1.1f, 2.0f, 0.0f);
}

void BossParts(Canvas& c) {
    // GiantBoss glow: a wide soft red light.
    CellGlow(c, {320, 0, 384, 64}, 14.0f, {1.0f, 0.25f, 0.15f}, 0.9f, 0.0f, 0.0f, 1.6f);
    // Spawn flash: a white ring with a four-point star.
    Rect flash{256, 0, 320, 64};
    CellNeon(c, flash, [](float x, float y) { return std::fabs(SdCircle(x, y, 22.0f)) - 1.0f; },
             NeonFor({0.8f, 0.9f, 1.0f}, 1.5f, 0.0f));
    CellNeon(c, flash,
             [](float x, float y) {
                 float ax = std::fabs(x), ay = std::fabs(y);
                 return std::min(ay * 6.0f + ax - 26.0f, ax * 6.0f + ay - 26.0f) / 6.0f;
             },
             NeonFor(Pal::kWhite, 1.0f, 0.8f));
    CellGlow(c, flash, 6.0f, Pal::kWhite, 0.8f);
}

void Bosses(Canvas& c) {
    // SnakeBoss (drawn at half size): a lime serpent's head, jaws forward.
    {
        Rect r = Cell128(256, 160);
        Color col{0.8f, 1.0f, 0.3f};
        CellGlow(c, r, 36.0f, col, 0.18f);
        CellNeon(c, r,
                 [](float x, float y) {
                     float head = SdEllipse(x + 6.0f, y, 40.0f, 30.0f);
                     float snout = SdPolygon(x, y, {54.0f, 0.0f, 20.0f, -26.0f, 20.0f, 26.0f});
                     float mouth = SdPolygon(x, y, {60.0f, 0.0f, 30.0f, -5.0f, 30.0f, 5.0f});
                     return std::max(std::min(head, snout), -mouth);
                 },
                 NeonFor(col, 2.0f, 0.25f));
        CellNeon(c, r,
                 [](float x, float y) {
                     float scales = 1e9f;
                     for (int i = 0; i < 3; ++i)
                         scales = std::min(scales, std::fabs(SdCircle(x + 26.0f - 12.0f * float(i) + 30.0f, y, 30.0f)) - 1.0f);
                     return std::max(scales, SdEllipse(x + 6.0f, y, 34.0f, 24.0f));
                 },
                 NeonFor({0.5f, 0.8f, 0.2f}, 1.6f, 0.0f));
        Eyes(c, r, 18.0f, 14.0f, 4.5f, {1.0f, 0.4f, 0.2f});
    }
    // ArmBoss (drawn at half size): an orange octagon with two pincers forward.
    {
        Rect r = Cell128(0, 288);
        Color col{1.0f, 0.55f, 0.15f};
        CellGlow(c, r, 34.0f, col, 0.18f);
        CellNeon(c, r,
                 [](float x, float y) {
                     float core = SdPolygon(x, y, RegularPolygon(8, 30.0f, 0.3927f));
                     float ay = std::fabs(y);  // the two claws mirror each other
                     float claw = std::min({SdSegment(x, ay, 22.0f, 16.0f, 44.0f, 24.0f, 5.0f),
                                            SdSegment(x, ay, 44.0f, 24.0f, 58.0f, 12.0f, 4.0f),
                                            SdSegment(x, ay, 58.0f, 12.0f, 54.0f, 5.0f, 2.5f)});
                     float upper = claw, lower = claw;
                     return std::min({core, upper, lower});
                 },
                 NeonFor(col, 2.0f, 0.25f));
        CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x, y, 13.0f)) - 2.0f; },
                 NeonFor({1.0f, 0.85f, 0.4f}, 1.8f, 0.0f));
        CellGlow(c, r, 6.0f, Pal::kWhite, 1.0f, 4.0f, 0.0f);
    }
    // RingBoss: a teal ring with eight nodes and a forward mark, always turning.
    {
        Rect r = Cell128(384, 32);
        Color col{0.2f, 1.0f, 0.85f};
        CellNeon(c, r,
                 [](float x, float y) {
                     float d = std::fabs(SdCircle(x, y, 44.0f)) - 3.0f;
                     for (int i = 0; i < 8; ++i) {
                         float a = 2 * kPi * float(i) / 8.0f;
                         d = std::min(d, SdCircle(x - 44.0f * std::cos(a), y - 44.0f * std::sin(a), 8.0f));
                     }
                     return d;
                 },
                 NeonFor(col, 1.4f, 0.3f));
        CellNeon(c, r,
                 [](float x, float y) {
                     return std::min(SdCircle(x, y, 15.0f), SdPolygon(x, y, {30.0f, 0.0f, 12.0f, -8.0f, 12.0f, 8.0f}));
                 },
                 NeonFor({0.6f, 1.0f, 0.95f}, 1.2f, 0.35f));
        CellGlow(c, r, 6.0f, Pal::kWhite, 0.9f);
    }
    // CircleBoss: a red eye ringed with teeth, its pupil looking along +x.
    {
        Rect r = Cell128(256, 288);
        Color col{1.0f, 0.2f, 0.25f};
        CellGlow(c, r, 40.0f, col, 0.15f);
        CellNeon(c, r, [](float x, float y) { return SdWobble(x, y, 50.0f, 4.0f, 14.0f, 0.0f); },
                 NeonFor(col, 1.4f, 0.18f));
        CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x - 6.0f, y, 28.0f)) - 1.5f; },
                 NeonFor({1.0f, 0.6f, 0.3f}, 1.3f, 0.0f));
        CellNeon(c, r, [](float x, float y) { return SdCircle(x - 14.0f, y, 12.0f); }, NeonFor({1.0f, 0.9f, 0.5f}, 1.2f, 0.6f));
        CellGlow(c, r, 4.0f, Pal::kWhite, 1.0f, 10.0f, -4.0f);
    }
    // SprayBoss (never turned): an aqua flower of six nozzles.
    {
        Rect r = Cell128(384, 288);
        Color col{0.3f, 0.8f, 1.0f};
        CellNeon(c, r,
                 [](float x, float y) {
                     float d = SdCircle(x, y, 22.0f);
                     for (int i = 0; i < 6; ++i) {
                         float u = x, v = y;
                         Rotate(u, v, -2 * kPi * float(i) / 6.0f);
                         d = std::min(d, SdEllipse(u - 38.0f, v, 17.0f, 9.0f));
                     }
                     return d;
                 },
                 NeonFor(col, 1.4f, 0.22f));
        CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x, y, 12.0f)) - 1.5f; },
                 NeonFor({0.7f, 0.95f, 1.0f}, 1.2f, 0.0f));
        for (int i = 0; i < 6; ++i) {
            float a = 2 * kPi * float(i) / 6.0f;
            CellGlow(c, r, 3.5f, Pal::kWhite, 0.9f, 46.0f * std::cos(a), 46.0f * std::sin(a));
        }
        CellGlow(c, r, 5.0f, Pal::kWhite, 0.8f);
    }
    // FormationBoss: a violet hexagonal fortress with a forward triangle.
    {
        Rect r = Cell128(384, 160);
        Color col{0.65f, 0.4f, 1.0f};
        CellNeon(c, r,
                 [](float x, float y) {
                     float hex = std::fabs(SdPolygon(x, y, RegularPolygon(6, 48.0f, 0.0f))) - 2.5f;
                     float d = hex;
                     for (int i = 0; i < 6; ++i) {
                         float a = 2 * kPi * float(i) / 6.0f;
                         d = std::min(d, SdBox(x - 48.0f * std::cos(a), y - 48.0f * std::sin(a), 6.0f, 6.0f, 1.5f));
                     }
                     return d;
                 },
                 NeonFor(col, 1.4f, 0.2f));
        CellNeon(c, r, [](float x, float y) { return SdPolygon(x, y, {28.0f, 0.0f, -16.0f, -24.0f, -16.0f, 24.0f}); },
                 NeonFor({0.8f, 0.6f, 1.0f}, 1.2f, 0.3f));
        CellGlow(c, r, 5.0f, Pal::kWhite, 0.9f, 2.0f, 0.0f);
    }
    // SpiralBoss (drawn at twice size): a magenta galaxy of three arms; soft edges.
    {
        Rect r = Cell128(128, 288);
        Color col{1.0f, 0.3f, 0.9f};
        CellGlow(c, r, 30.0f, col, 0.22f);
        Neon n = NeonFor(col, 0.8f, 0.3f);
        n.rimWidth = 1.8f;
        n.glowRadius = 3.0f;
        CellNeon(c, r,
                 [](float x, float y) {
                     float d = SdCircle(x, y, 14.0f);
                     for (int i = 0; i < 3; ++i)
                         d = std::min(d, SdSpiral(x, y, 10.0f, 6.0f, 1.25f, 2 * kPi * float(i) / 3.0f, 5.0f));
                     return d;
                 },
                 n);
        CellGlow(c, r, 8.0f, Pal::kWhite, 1.0f);
    }
    // GiantBoss (drawn three times as large): a crimson fortress of plates around a
    // white-hot core; soft shapes that hold up when magnified.
    {
        Rect r = Cell128(0, 160);
        Color col{1.0f, 0.3f, 0.2f};
        CellGlow(c, r, 40.0f, col, 0.2f);
        Neon n = NeonFor(col, 0.6f, 0.22f);
        n.rimWidth = 1.2f;
        n.glowRadius = 2.5f;
        CellNeon(c, r,
                 [](float x, float y) {
                     float a = std::atan2(y, x), rr = std::sqrt(x * x + y * y);
                     float seg = std::fabs(std::fmod(a * 16.0f / (2 * kPi) + 16.5f, 1.0f) - 0.5f);  // 0 at a plate's middle
                     float plates = std::max(std::fabs(rr - 52.0f) - 7.0f, (seg - 0.38f) * rr * 0.4f);
                     return plates;
                 },
                 n);
        CellNeon(c, r, [](float x, float y) { return std::fabs(SdCircle(x, y, 38.0f)) - 1.5f; },
                 NeonFor({1.0f, 0.55f, 0.3f}, 0.7f, 0.0f));
        CellNeon(c, r,
                 [](float x, float y) {
                     float d = 1e9f;
                     for (int i = 0; i < 8; ++i) {
                         float a = 2 * kPi * (float(i) + 0.5f) / 8.0f;
                         d = std::min(d, SdSegment(x, y, 20.0f * std::cos(a), 20.0f * std::sin(a), 37.0f * std::cos(a),
                                                   37.0f * std::sin(a), 1.5f));
                     }
                     return std::min(d, SdPolygon(x, y, RegularPolygon(6, 20.0f, 0.5236f)));
                 },
                 NeonFor({1.0f, 0.45f, 0.25f}, 0.7f, 0.3f));
        CellGlow(c, r, 11.0f, {1.0f, 0.9f, 0.8f}, 1.1f);
    }
}

}  // namespace

void PaintNuvelta(Canvas& c) {
    Player(c);
    LifeOrbs(c);
}

void PaintEnemy(Canvas& c) {
    SmallEnemies(c);
    Shots(c);
    BossParts(c);
    Bosses(c);
}

void PaintEffect(Canvas& c) {
    // Spark: a white-yellow streak along its flight.
    CellNeon(c, {0, 0, 16, 16}, [](float x, float y) { return SdEllipse(x, y, 6.0f, 1.2f); },
             NeonFor({1.0f, 0.9f, 0.5f}, 0.8f, 1.0f));
    // Debris: a torn blue piece of strand.
    CellNeon(c, {16, 0, 32, 16}, [](float x, float y) { return SdPolygon(x, y, {6.0f, 0.0f, -4.0f, -2.5f, -5.0f, 1.5f}); },
             NeonFor({0.45f, 0.7f, 1.0f}, 0.8f, 0.8f));
    // Glint: a four-point star.
    CellNeon(c, {0, 16, 16, 32},
             [](float x, float y) {
                 float ax = std::fabs(x), ay = std::fabs(y);
                 return std::min(ay * 5.0f + ax - 6.5f, ax * 5.0f + ay - 6.5f) / 5.0f;
             },
             NeonFor(Pal::kWhite, 0.7f, 1.0f));
}

void PaintSword(Canvas& c) {
    // One strand: a horizontal line of light across the full width, the same in every
    // column so it stretches along an edge of any length and reads the same both ways.
    // 4 source rows make one screen pixel at rest; the glow dies out 8 rows short of
    // the top and bottom, and the peak stays moderate because strands overlap.
    for (int y = 0; y < 64; ++y) {
        float d = std::fabs(float(y) + 0.5f - 32.0f);
        float core = std::exp(-(d / 2.4f) * (d / 2.4f));
        float halo = 0.22f * std::exp(-(d / 7.0f) * (d / 7.0f));
        float k = (core + halo) * (1.0f - Smoothstep(16.0f, 24.0f, d));
        if (k < 1.0f / 512.0f) continue;
        Color col = Mix(Pal::kMesh, {0.7f, 0.85f, 1.0f}, core * 0.5f);
        for (int x = 0; x < 64; ++x) AddLight(c, x, y, col, k * 0.36f);
    }
}
