// The HUD and the plates, all from the system image. Numbers are drawn as a fixed
// count of digits from the lowest up, 26 pixels square at a pitch of 13; higher
// digits are dropped and leading zeros shown.
#include "game/hud/Hud.h"

#include <cmath>

#include "game/draw/Draw.h"
#include "game/state/GameState.h"

namespace {

constexpr uint32_t kDigitColour = 0xC8FFFFFFu;

void Draw(const LunaRect& src, const LunaRect& dst, uint32_t colour, int blend)
{
    DrawPicture(imgSystemGraphic, src, dst, colour, blend);
}

// `count` digits of value; digit k's left edge is left(k).
template <typename LeftOf>
void DrawDigits(int32_t value, int count, int top, LeftOf left)
{
    int64_t v = value;
    for (int k = 0; k < count; ++k) {
        int64_t d = v % 10;
        v = (v - d) / 10;
        if (d < 0) d = -d;  // a negative value shows its digits without the sign
        const int cell = static_cast<int>(d) * 32;
        const int x = left(k);
        Draw({cell, 0, cell + 32, 32}, {x, top, x + 26, top + 26}, kDigitColour, BlendType::Add);
    }
}

bool IsBoss(int32_t kind)
{
    return kind >= EnemyKind::SnakeBoss && kind <= EnemyKind::GiantBoss && kind % 2 == 1;
}

void DrawBossBar(const Enemy& boss)
{
    const float w = 2.0f * static_cast<float>(boss.age) < 320.0f ? 2.0f * static_cast<float>(boss.age) : 320.0f;
    const float r = boss.hp / boss.maxHp;
    // The health part first; the full length over it in the same strip, so the
    // health left shows brighter than the health lost.
    Draw({64, 208, TruncateSide(w * r + 64.0f), 224}, {160, 440, TruncateSide(r * w + 160.0f), 456}, 0xFFFFFFFFu,
         BlendType::Add);
    Draw({64, 208, TruncateSide(w + 64.0f), 224}, {160, 440, TruncateSide(w + 160.0f), 456}, 0xFFFFFFFFu,
         BlendType::Add);
}

}  // namespace

void DrawHud()
{
    Draw({416, 256, 442, 282}, {11, 11, 37, 37}, 0xFFFFFFFFu, BlendType::Add);
    DrawDigits(lives, 2, 11, [](int k) { return 48 - 13 * k; });
    // The run's total in seconds with one decimal: the tenths stand 8 pixels
    // further right, with the point between them and the seconds.
    DrawDigits(runTimes[8], 5, 11, [](int k) { return 329 + (k == 0 ? 8 : 0) - 13 * k; });
    Draw({320, 0, 352, 32}, {329, 11, 355, 37}, kDigitColour, BlendType::Add);
    Draw({448, 256, 474, 282}, {547, 11, 573, 37}, 0xFFFFFFFFu, BlendType::Add);
    DrawDigits(lifeGauge, 2, 11, [](int k) { return 580 - 13 * k; });

    for (const Enemy& enemy : enemies) {
        if (enemy.active == 1 && IsBoss(enemy.kind)) DrawBossBar(enemy);
    }
}

void DrawStagePlate()
{
    struct Name {
        LunaRect src;
        int halfWidth;
    };
    const Name names[8] = {
        {{314, 224, 399, 249}, 85}, {{314, 256, 401, 281}, 87}, {{314, 288, 401, 313}, 87},
        {{314, 320, 402, 345}, 88}, {{314, 352, 401, 377}, 87}, {{314, 384, 402, 409}, 88},
        {{314, 416, 401, 441}, 87}, {{314, 448, 401, 473}, 87},
    };
    if (stage < 0 || stage > 7) return;
    const Name& name = names[stage];
    const double wave = std::sin(static_cast<double>(stageFrames) * 3.14 / 256.0) * 255.0;
    const int alpha = wave < 0.0 ? 0 : wave > 255.0 ? 255 : static_cast<int>(wave);
    Draw(name.src, {320 - name.halfWidth, 215, 320 + name.halfWidth, 265}, AlphaColour(alpha), BlendType::Normal);
}

void DrawGameOverPlate()
{
    const int64_t fade = 4 * static_cast<int64_t>(gameOverTimer);
    const int alpha = fade < 0 ? 0 : fade > 255 ? 255 : static_cast<int>(fade);
    Draw({314, 480, 435, 505}, {199, 215, 441, 265}, AlphaColour(alpha), BlendType::Normal);
}
