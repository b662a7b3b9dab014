// The front end's dispatch, the title sequence (logo, notice, title fade-in) and
// the title menu, with their pictures. Each phase handler may hand over to the next
// phase within the same frame ("runs now"), on the values the previous one left.
#include "game/frontend/FrontEnd.h"


#include "game/audio/Audio.h"
#include "game/frontend/KeyConfig.h"
#include "game/frontend/MusicSelect.h"
#include "game/frontend/OptionsScreen.h"
#include "game/frontend/Screen.h"
#include "game/mesh/Mesh.h"
#include "game/mesh/MeshDraw.h"
#include "game/run/Run.h"
#include "game/state/GameState.h"

namespace {

void RunLogoFadeIn();
void RunLogoHold();
void RunLogoFadeOut();
void RunNoticeFadeIn();
void RunNoticeHold();
void RunNoticeFadeOut();
void RunTitleFadeIn();
void RunMenu();

void RunLogoFadeIn()
{
    // The meshes are held at rest on their grid for as long as the logo fades in.
    cameraX = 0.0f;
    cameraY = 0.0f;
    ResetMesh();
    logoAlpha += 3;
    bool held = false;
    if (logoAlpha > 255) {
        logoAlpha = 255;
        titlePhase = TitlePhase::LogoHold;
        held = true;
    }
    if (PressedAnyAction()) {
        // Skipped: the fade-out starts from whatever alpha the logo has reached.
        titlePhase = TitlePhase::LogoFadeOut;
        RunLogoFadeOut();
    } else if (held) {
        RunLogoHold();
    }
}

void RunLogoHold()
{
    if (frontEndFrames > 255) titlePhase = TitlePhase::LogoFadeOut;
    if (PressedAnyAction()) titlePhase = TitlePhase::LogoFadeOut;
    if (titlePhase == TitlePhase::LogoFadeOut) RunLogoFadeOut();
}

void RunLogoFadeOut()
{
    logoAlpha -= 3;
    if (logoAlpha < 0) {
        logoAlpha = 0;
        titlePhase = TitlePhase::NoticeFadeIn;
        // The notice counts its own frames; the closing increment of this frame
        // leaves the counter at 1, so the music file is not read again.
        frontEndFrames = 0;
        RunNoticeFadeIn();
    }
}

void RunNoticeFadeIn()
{
    noticeAlpha += 3;
    bool held = false;
    if (noticeAlpha > 255) {
        noticeAlpha = 255;
        titlePhase = TitlePhase::NoticeHold;
        held = true;
    }
    if (PressedAnyAction()) {
        titlePhase = TitlePhase::NoticeFadeOut;
        RunNoticeFadeOut();
    } else if (held) {
        RunNoticeHold();
    }
}

void RunNoticeHold()
{
    if (frontEndFrames > 255) titlePhase = TitlePhase::NoticeFadeOut;
    if (PressedAnyAction()) titlePhase = TitlePhase::NoticeFadeOut;
    if (titlePhase == TitlePhase::NoticeFadeOut) RunNoticeFadeOut();
}

void RunNoticeFadeOut()
{
    noticeAlpha -= 3;
    if (noticeAlpha < 0) {
        noticeAlpha = 0;
        titlePhase = TitlePhase::TitleFadeIn;
        PlayMusic(MusicTrack::Title);
        RunTitleFadeIn();
    }
}

// Reads no input: the title always takes its full 128 frames to fade in.
void RunTitleFadeIn()
{
    titleAlpha += 2;
    if (titleAlpha > 255) {
        titleAlpha = 255;
        titlePhase = TitlePhase::Menu;
        RunMenu();
    }
}

void RunMenu()
{
    menuAlpha += 2;
    if (menuAlpha > 128) menuAlpha = 128;

    // Up sees the cursor as Down left it: both in one frame cancel out.
    if (Pressed(InputSignal::Down)) {
        titleCursor = (titleCursor + 1) % 4;
        SpawnTitleCursorRipples(titleCursor);
    }
    if (Pressed(InputSignal::Up)) {
        titleCursor = (titleCursor + 3) % 4;
        SpawnTitleCursorRipples(titleCursor);
    }

    // The menu answers from its first frame, faded in or not; one selection a frame.
    if (!PressedAnyAction()) return;
    switch (titleCursor) {
    case TitleMenuItem::Start:
        StartNewGame();
        break;
    case TitleMenuItem::Options:
        optionsCursor = OptionsRow::WindowMode;
        break;
    case TitleMenuItem::MusicSelect:
        musicSelectOpen = 1;
        musicSelectCursor = musicChoice;
        break;
    case TitleMenuItem::Exit:
        // The rest of this iteration still runs and draws; the loop ends at the
        // next SyncFrame.
        QuitGame();
        break;
    default:
        break;
    }
}

// The two ends of each menu item's text, by TitleMenuItem.
constexpr RipplePair kMenuRipples[4] = {
    {300, 295, 350, 295},  // Start
    {290, 325, 360, 325},  // Options
    {300, 360, 350, 360},  // MusicSelect
    {305, 385, 340, 385},  // Exit
};

constexpr Picture kLogo = {{0, 0, 512, 512}, {64, -16, 576, 496}};
constexpr Picture kNotice = {{0, 444, 280, 512}, {180, 206, 460, 274}};
constexpr Picture kTitle = {{0, 64, 256, 128}, {192, 208, 448, 272}};
constexpr Picture kMenu = {{0, 0, 128, 122}, {267, 284, 395, 406}};
constexpr Picture kCornerMark = {{256, 32, 292, 48}, {585, 456, 621, 472}};
constexpr Picture kFooter = {{92, 626, 420, 638}, {156, 460, 484, 472}};

// Each item's band of the menu picture, drawn where it lies in it; by TitleMenuItem.
constexpr Picture kMenuStrips[4] = {
    {{0, 0, 128, 28}, {267, 284, 395, 312}},     // Start
    {{0, 28, 128, 56}, {267, 312, 395, 340}},    // Options
    {{0, 56, 128, 84}, {267, 340, 395, 368}},    // MusicSelect
    {{0, 84, 128, 122}, {267, 368, 395, 406}},   // Exit (38 high)
};

void Draw(LTEXTURE texture, const Picture& picture, int alpha, int blend)
{
    DrawScreenPicture(texture, picture, AlphaColour(alpha), blend);
}

}  // namespace

void UpdateFrontEnd()
{
    if (optionsCursor >= 1) {
        UpdateOptionsScreen();
    } else if (keyConfigOpen == 1) {
        UpdateKeyConfig();
    } else if (musicSelectOpen == 1) {
        UpdateMusicSelect();
    } else {
        UpdateTitleSequence();
    }
    // Once in every front-end frame, whatever ran and whatever it opened or closed.
    frontEndFrames += 1;
}

void UpdateTitleSequence()
{
    // The first frame after program start and after every return to the title.
    if (frontEndFrames == 0) LoadMusicChoice();

    switch (titlePhase) {
    case TitlePhase::LogoFadeIn: RunLogoFadeIn(); break;
    case TitlePhase::LogoHold: RunLogoHold(); break;
    case TitlePhase::LogoFadeOut: RunLogoFadeOut(); break;
    case TitlePhase::NoticeFadeIn: RunNoticeFadeIn(); break;
    case TitlePhase::NoticeHold: RunNoticeHold(); break;
    case TitlePhase::NoticeFadeOut: RunNoticeFadeOut(); break;
    case TitlePhase::TitleFadeIn: RunTitleFadeIn(); break;
    case TitlePhase::Menu: RunMenu(); break;
    default: break;
    }
}

void SpawnTitleCursorRipples(int item)
{
    if (item < 0 || item > 3) return;
    PlaceCursorRipples(kMenuRipples[item]);
}

void DrawFrontEnd()
{
    // The title mesh lies under every front-end screen and moves only on drawn
    // iterations: it is stepped here, after it is drawn.
    DrawTitleBackground(titleAlpha);
    UpdateTitleMesh();

    if (optionsCursor >= 1) {
        DrawOptionsScreen();
    } else if (keyConfigOpen == 1) {
        DrawKeyConfig();
    } else if (musicSelectOpen == 1) {
        DrawMusicSelect();
    } else {
        DrawTitleSequence();
    }
}

void DrawTitleSequence()
{
    if (titlePhase == TitlePhase::LogoFadeIn || titlePhase == TitlePhase::LogoHold ||
        titlePhase == TitlePhase::LogoFadeOut) {
        Draw(imgZulogo, kLogo, logoAlpha, BlendType::Normal);
    }
    if (titlePhase == TitlePhase::NoticeFadeIn || titlePhase == TitlePhase::NoticeHold ||
        titlePhase == TitlePhase::NoticeFadeOut) {
        Draw(imgSystemGraphic, kNotice, noticeAlpha, BlendType::Add);
    }
    if (titlePhase == TitlePhase::TitleFadeIn || titlePhase == TitlePhase::Menu) {
        Draw(imgSystemGraphic, kTitle, titleAlpha, BlendType::Normal);
        Draw(imgSystemGraphic2, kMenu, menuAlpha, BlendType::Normal);
        Draw(imgSystemGraphic2, kCornerMark, menuAlpha, BlendType::Normal);
        if (titleCursor >= 0 && titleCursor <= 3) {
            // Twice the menu's alpha; at the menu's full 128 that is 255, not a
            // wrapped 256.
            int selected = 2 * menuAlpha;
            if (selected > 255) selected = 255;
            Draw(imgSystemGraphic2, kMenuStrips[titleCursor], selected, BlendType::Normal);
        }
    }
    Draw(imgGameOptions, kFooter, titleAlpha, BlendType::Normal);
}
