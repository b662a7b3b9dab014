// The paused frame and the panel's pictures. The box grows 10 a frame to its
// half-height of 220, then its contents fade in; the rows' rules follow the
// cursor as it stood before this frame's Up or Down.
#include "game/player/Pause.h"

#include "game/draw/Draw.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"

namespace {

void QuitToTitle()
{
    pauseCursor = PauseRow::Resume;
    ReturnToTitle();
    wave = 0;
    stageFrames = 0;
    paused = 0;
    pausePanelSize = 0;
    pausePanelAlpha = 0;
    // Everything else of the run stays until the next game's start clears it.
    for (EnemyShot& shot : enemyShots) shot.active = 0;
}

void Draw(LTEXTURE image, const LunaRect& src, const LunaRect& dst, uint32_t colour, int blend)
{
    DrawPicture(image, src, dst, colour, blend);
}

// Four digits, the point and the tenths of one time, at column base x.
void DrawTime(int32_t value, int x, int row, uint32_t colour)
{
    const int top = static_cast<int>(196.0 + 21.5 * row);
    const int bottom = static_cast<int>(212.0 + 21.5 * row);
    Draw(imgSystemGraphic, {352, 16, 368, 32}, {x, top, x + 16, bottom}, colour, BlendType::Add);
    int64_t v = value;
    for (int k = 0; k < 5; ++k) {
        int64_t d = v % 10;
        v = (v - d) / 10;
        if (d < 0) d = -d;  // a negative value shows its digits without the sign
        const int cell = 352 + 16 * static_cast<int>(d);
        const int left = k == 0 ? x + 8 : x - 16 * k;
        Draw(imgSystemGraphic, {cell, 0, cell + 16, 16}, {left, top, left + 16, bottom}, colour, BlendType::Add);
    }
}

}  // namespace

void UpdatePause()
{
    pausePanelSize += 10;
    if (pausePanelSize > 220) {
        pausePanelSize = 220;
        pausePanelAlpha = pausePanelAlpha + 10 > 255 ? 255 : pausePanelAlpha + 10;
    }
    if (Pressed(InputSignal::ActionC)) {
        paused = 0;
        pausePanelSize = 0;
        pausePanelAlpha = 0;
        pauseCursor = PauseRow::Resume;
    }

    // Up and Down move the cursor; A or B act on the row it stood on before them.
    const int32_t row = pauseCursor;
    const bool move = Pressed(InputSignal::Up) || Pressed(InputSignal::Down);
    const bool act = Pressed(InputSignal::ActionA) || Pressed(InputSignal::ActionB);
    switch (row) {
    case PauseRow::Resume:
        if (move) pauseCursor = PauseRow::Quit;
        if (act) paused = 0;  // the box and its contents keep their size and alpha
        break;
    case PauseRow::Quit:
        if (move) pauseCursor = PauseRow::Resume;
        if (act) pauseCursor = PauseRow::ConfirmNo;
        break;
    case PauseRow::ConfirmNo:
        if (move) pauseCursor = PauseRow::ConfirmYes;
        if (act) pauseCursor = PauseRow::Quit;
        break;
    case PauseRow::ConfirmYes:
        if (move) pauseCursor = PauseRow::ConfirmNo;
        if (act) QuitToTitle();
        break;
    default:
        break;
    }
}

void DrawPausePanel()
{
    const int alpha = pausePanelAlpha < 0 ? 0 : pausePanelAlpha > 255 ? 255 : pausePanelAlpha;
    const uint32_t colour = AlphaColour(alpha);
    const int w = pausePanelSize * 300 / 220;
    Draw(imgSystemGraphic, {0, 224, 300, 424}, {320 - w, 240 - pausePanelSize, 320 + w, 240 + pausePanelSize},
         colour, BlendType::Mul);
    Draw(imgSystemGraphic, {0, 154, 90, 190}, {275, 48, 365, 84}, colour, BlendType::Normal);
    Draw(imgSystemGraphic, {0, 128, 160, 152}, {100, 100, 228, 124}, colour, BlendType::Add);
    Draw(imgSystemGraphic, {160, 128, 224, 144}, {48, 164, 112, 180}, colour, BlendType::Add);
    Draw(imgSystemGraphic, {160, 160, 224, 176}, {208, 164, 272, 180}, colour, BlendType::Add);
    Draw(imgSystemGraphic, {464, 32, 512, 224}, {48, 196, 96, 388}, colour, BlendType::Add);
    Draw(imgSystemGraphic, {464, 32, 512, 224}, {208, 196, 256, 388}, colour, BlendType::Add);
    for (int row = 0; row < kTimeSlots; ++row) DrawTime(bestTimes[row], 164, row, colour);
    for (int row = 0; row < kTimeSlots; ++row) DrawTime(runTimes[row], 324, row, colour);
    Draw(imgSystemGraphic2, {303, 458, 503, 510}, {398, 254, 598, 306}, colour, BlendType::Add);
    if (pauseCursor == PauseRow::ConfirmNo || pauseCursor == PauseRow::ConfirmYes)
        Draw(imgSystemGraphic, {222, 126, 322, 194}, {398, 318, 498, 386}, colour, BlendType::Add);
    const int cursorTop[4] = {256, 276, 340, 360};
    if (pauseCursor >= 0 && pauseCursor <= 3) {
        const int top = cursorTop[pauseCursor];
        Draw(imgSystemGraphic, {128, 160, 144, 176}, {370, top, 386, top + 16}, colour, BlendType::Add);
    }
}
