// Colours, rounding and the shared pictures of the scene drawings.
#include "game/draw/Draw.h"

#include "game/state/GameState.h"

uint32_t AlphaColour(int alpha)
{
    // 256 wraps to alpha 0 and -1 to 255, so a fade must stay within 0 to 255.
    return static_cast<uint32_t>(alpha) * 0x1000000u + 0xFFFFFFu;
}

int TruncateSide(float v)
{
    // NaN and values past the int range would be undefined to convert.
    if (!(v > -2147483520.0f)) return v != v ? 0 : -2147483520;
    // 2147483520 is the largest float below 2^31, so whatever passes both tests fits an int.
    if (v > 2147483520.0f) return 2147483520;
    return static_cast<int>(v);
}

int AngleOf(float radians)
{
    const double degrees = static_cast<double>(radians * 180.0f) / 3.14;
    // The negated range also catches NaN, which fails both comparisons and gives 0.
    if (!(degrees > -2147483647.0 && degrees < 2147483647.0)) return 0;
    return LunaMath::DegToAngle(static_cast<int>(degrees));
}

void DrawPicture(LTEXTURE texture, const LunaRect& src, const LunaRect& dst, uint32_t argb, int blend)
{
    LunaTexture::DrawRotate(texture, &dst, 0.0f, &src, LunaMath::DegToAngle(0), argb, blend);
}

void DrawFrameOverlay(uint32_t argb)
{
    // Each side is truncated by itself: cameraX 0.5 gives -12 and 651, one pixel narrower than
    // cameraX 0.
    const LunaRect dst{TruncateSide(-12.0f - cameraX), TruncateSide(-9.0f - cameraY),
                       TruncateSide(652.0f - cameraX), TruncateSide(489.0f - cameraY)};
    const LunaRect src{0, 0, 512, 384};
    LunaTexture::DrawRotate(imgWaku, &dst, 0.0f, &src, 0, argb, BlendType::Add);
}
