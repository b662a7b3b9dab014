// GameMain: loading, then the frame loop. One iteration samples the input,
// advances the current scene by one frame, presents the last drawn frame, draws a
// new one unless the frame skip leaves this iteration undrawn, and lets the game
// library pump messages and hold 60 frames a second.
#include "game/Main.h"

#include <cstdint>
#include <cstdio>

#include "game/audio/Audio.h"
#include "game/ending/Ending.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/KeyConfig.h"
#include "game/play/Play.h"
#include "game/state/GameState.h"
#include "luna/File.h"
#include "luna/Luna.h"
#include "luna/Win.h"
#include "shell/Shell.h"

namespace {

const char kImageArchive[] = ".\\image\\image_p.vsx";
const char kSoundArchive[] = ".\\sound\\sound_p.vsx";

// The images, in loading order.
struct ImageEntry {
    LTEXTURE* handle;
    const char* entry;
};
const ImageEntry kImages[] = {
    {&imgSystemGraphic, "systemgraphic"}, {&imgSystemGraphic2, "systemgraphic2"},
    {&imgSword, "sword"},                 {&imgNuvelta, "nuvelta"},
    {&imgEnemy, "enemy"},                 {&imgEffect, "effect"},
    {&imgWaku, "waku"},                   {&imgGameOptions, "game-options"},
    {&imgEnding1, "ending1"},             {&imgEnding2, "ending2"},
    {&imgCredits, "credits"},             {&imgZulogo, "zulogo"},
    {&imgStaticBg, "staticbg"},
};
static_assert(sizeof kImages / sizeof kImages[0] == 13, "thirteen images");

// The sound effects, in loading order.
struct SoundEntry {
    LSOUND* handle;
    const char* entry;
};
const SoundEntry kSounds[] = {
    {&sndBosu33, "bosu33"},   {&sndPower35, "power35"}, {&sndPower36, "power36"},
    {&sndPower39, "power39"}, {&sndPuu54, "puu54"},     {&sndPush13, "push13"},
    {&sndPuu21, "puu21"},     {&sndPi29, "pi29"},       {&sndPyoro36, "pyoro36"},
    {&sndPuu39, "puu39"},     {&sndPower23, "power23"}, {&sndShoot05, "shoot05"},
    {&sndPuu71b, "puu71_b"},  {&sndDon20, "don20"},     {&sndDon19, "don19"},
    {&sndPyoro21, "pyoro21"}, {&sndPyoro67, "pyoro67"}, {&sndPyoro29, "pyoro29"},
    {&sndPuu05, "puu05"},
};
static_assert(sizeof kSounds / sizeof kSounds[0] == 19, "nineteen sound effects");

// The "NOW LOADING ..." frame; the second Present of loading shows it.
void DrawLoadingFrame()
{
    LFONTBUFFER characters = LunaFontBuffer::Create("1234567890×NOWLOADING. ", 0);
    const LunaFontSpriteDesc desc{characters, 256, 1, "Times New Roman", 16, 0, nullptr};
    LFONTSPRITE font = LunaFontSprite::Create(&desc);
    LSURFACE depth = LunaSurface::CreateDepthBuffer(640, 480, nullptr);
    LunaSurface::SetDepthBuffer(depth);

    LunaGraphics::Present();
    LunaGraphics::Clear(0xFF000000);
    LunaGraphics::BeginScene();  // whatever it says, the frame is attempted
    LunaGraphics::SetRenderState(22, 1);  // no culling
    LunaGraphics::SetRenderState(27, 1);  // alpha blending
    LunaGraphics::UseFullColorTexture();  // every texture loaded from now on is full colour
    LunaFontSprite::Begin(font);
    LunaFontSprite::DrawString(font, "NOW LOADING ...", 500, 440, 0.0f, 0xFFFFFFFF);
    LunaFontSprite::End(font);
    LunaGraphics::EndScene();
}

void SetWindowIcon()
{
    HICON icon = Win::LoadIcon(Win::GetModuleHandle(nullptr), 101);
    Win::SendMessage(Luna::GetWindowHandle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// One scene update. A game that the front end has just started has its first
// play update in this same iteration, so that iteration already draws play.
void UpdateScene()
{
    switch (scene) {
    case Scene::FrontEnd:
        UpdateFrontEnd();
        if (scene == Scene::Play) UpdatePlay();
        break;
    case Scene::Play:
        // A run that has just finished has its first ending frame in this same
        // iteration.
        UpdatePlay();
        if (scene == Scene::Ending) UpdateEnding();
        break;
    case Scene::Ending:
        UpdateEnding();
        break;
    default:
        break;
    }
}

// The number of the next screenshot skips every file that already exists, so a
// new run keeps the pictures of earlier runs.
void SaveScreenshot()
{
    screenshotRequest = 0;
    char path[64];
    for (;;) {
        std::snprintf(path, sizeof path, ".\\ss\\vespra_ss%ld.bmp", static_cast<long>(screenshotCount));
        if (!LunaFile::Exists(path)) break;
        if (screenshotCount == INT32_MAX) break;
        ++screenshotCount;
    }
    LunaGraphics::SaveScreenShot(path);
    // The number advances also when no file could be written (no ss folder).
    if (screenshotCount < INT32_MAX) ++screenshotCount;
}

// A drawn iteration. A scene that cannot begin draws nothing, saves nothing and
// is not ended; a waiting screenshot request is taken by the next drawn one.
void DrawFrame()
{
    LunaGraphics::Clear(0xFF000000);
    if (!LunaGraphics::BeginScene()) return;

    LunaGraphics::SetRenderState(22, 1);
    LunaGraphics::SetRenderState(27, 1);
    LunaGraphics::SetTextureStageState(0, 2, 2);  // colour argument 1: texture
    LunaGraphics::SetTextureStageState(0, 3, 1);  // colour argument 2: current
    LunaGraphics::SetTextureStageState(0, 1, 4);  // colour operation: modulate
    LunaGraphics::SetTextureStageState(0, 5, 2);  // alpha argument 1: texture
    LunaGraphics::SetTextureStageState(0, 6, 1);  // alpha argument 2: current
    LunaGraphics::SetTextureStageState(0, 4, 4);  // alpha operation: modulate
    LunaGraphics::UseFullColorTexture();

    // The drawing follows the scene the update left.
    switch (scene) {
    case Scene::FrontEnd:
        DrawFrontEnd();
        break;
    case Scene::Play:
        DrawGame();
        break;
    case Scene::Ending:
        DrawEnding();
        break;
    default:
        break;
    }

    if (screenshotRequest == 1) SaveScreenshot();
    LunaGraphics::EndScene();
}

}  // namespace

bool LoadAssets()
{
    DrawLoadingFrame();
    SetWindowIcon();
    LunaGraphics::Present();

    for (const ImageEntry& image : kImages) *image.handle = LunaTexture::CreateFromPack(kImageArchive, image.entry, 1, nullptr);
    for (const SoundEntry& sound : kSounds) *sound.handle = LunaSound::CreateFromPack(kSoundArchive, sound.entry);

    LoadMusicPaths();
    LoadKeyMap();
    // A missing library or export ends the game at once; a failed start of the
    // library has already asked the window to close.
    if (!BindAudioLibrary()) return false;
    currentMusic = nullptr;
    return Luna::SyncFrame() != 0;
}

bool RunFrame()
{
    LunaInput::Refresh();
    input = ReadInput(&keyMap, input);
    UpdateScene();
    LunaGraphics::Present();  // the frame of the last drawn iteration

    // One iteration in frameSkip + 1 is drawn; a lowered frame skip draws at the
    // next iteration whose count passes it.
    if (static_cast<int64_t>(frameSkipCounter) + 1 > options.frameSkip) {
        frameSkipCounter = 0;
        DrawFrame();
    } else {
        frameSkipCounter += 1;
    }

    return Luna::SyncFrame() != 0;
}

int GameMain(int, char**)
{
    if (!LoadAssets()) return 0;
    while (RunFrame()) {
    }
    return 0;
}
