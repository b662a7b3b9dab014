// The function keys, received as WM_KEYDOWN between two frames (auto-repeats
// included): Esc quits, F1 switches window and full screen, F2 and F3 step the
// frame skip, F4 the background, F8 shows the frame rate, F12 asks for a screenshot.
#include "app/App.h"

#include <cstdint>
#include <cstdio>

#include "game/audio/Audio.h"
#include "game/state/GameState.h"
#include "luna/Luna.h"
#include "luna/Win.h"
#include "shell/Shell.h"

void OnKeyDown(WPARAM wParam, LPARAM)
{
    const int framesPerSecond = Luna::GetFPS();

    // The steps are taken in 64 bits, so a hand-edited extreme value wraps like
    // any other instead of overflowing. The rebuilt name reaches only the game
    // library's copy: the title bar shows it from the next start on.
    switch (wParam) {
    case VK_ESCAPE:
        QuitGame();
        break;
    case VK_F1:
        // Only the running window changes; `windowed` is neither changed nor saved.
        Luna::ChangeScreenMode();
        break;
    case VK_F2: {
        const int64_t next = static_cast<int64_t>(options.frameSkip) + 1;
        options.frameSkip = next > 9 ? 0 : static_cast<int32_t>(next);
        UpdateTitleText();
        SaveOptions();
        break;
    }
    case VK_F3: {
        const int64_t next = static_cast<int64_t>(options.frameSkip) - 1;
        options.frameSkip = next < 0 ? 9 : static_cast<int32_t>(next);
        SaveOptions();
        UpdateTitleText();
        break;
    }
    case VK_F4: {
        // Above 1 becomes 0; a negative value only goes up by one.
        const int64_t next = static_cast<int64_t>(options.backgroundOff) + 1;
        options.backgroundOff = next > 1 ? 0 : static_cast<int32_t>(next);
        SaveOptions();
        UpdateTitleText();
        break;
    }
    case VK_F8: {
        char text[64];
        std::snprintf(text, sizeof text, "Frame Rate: %d, diff: %d", framesPerSecond, 60 - framesPerSecond);
        Win::MessageBox(nullptr, text, "ERROR", MB_ICONERROR);
        break;
    }
    case VK_F12:
        screenshotRequest = 1;  // taken at the next drawn frame
        break;
    default:
        break;
    }
}
