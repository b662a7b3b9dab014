// Presses, pictures and ripples for the front-end screens.
#include "game/frontend/Screen.h"

bool Pressed(int signal)
{
    return input.pair[signal].now == 1 && input.pair[signal].before == 0;
}

bool PressedAnyAction()
{
    return Pressed(InputSignal::ActionA) || Pressed(InputSignal::ActionB) || Pressed(InputSignal::ActionC);
}

uint32_t AlphaColour(int alpha)
{
    return static_cast<uint32_t>(alpha) * 0x1000000u + 0xFFFFFFu;
}

uint32_t RowColour(bool current)
{
    return current ? 0xFFFFFFFFu : 0x80FFFFFFu;
}

void DrawPicture(LTEXTURE texture, const LunaRect& src, const LunaRect& dst, uint32_t argb, int blend)
{
    LunaTexture::DrawRotate(texture, &dst, 0.0f, &src, LunaMath::DegToAngle(0), argb, blend);
}

void PlaceRipple(int slot, int kind, int life, float x, float y)
{
    MeshRipple& ripple = titleRipples[slot];
    ripple.active = 1;
    ripple.kind = kind;
    ripple.life = life;
    ripple.state = 1;
    ripple.x = x;
    ripple.y = y;
    ripple.vx = 30.0f;
    ripple.vy = 0.0f;
}
