// The options file ".\data\options.vsx" (five "%ld," fields, no line end) and
// the application name that carries the frame-skip and background notes.
#include "shell/Shell.h"

#include <cstdio>
#include <cstring>

#include "shell/DataFile.h"
#include "luna/Luna.h"
#include "luna/Path.h"

namespace {

const char kOptionsPath[] = ".\\data\\options.vsx";

// The fields of `options` in file order.
int32_t* const kOptionFields[] = {
    &options.windowed, &options.soundOff, &options.musicOff, &options.frameSkip, &options.backgroundOff,
};

}  // namespace

Options options;
uint8_t quitting;

// A failed field is left as it was; its character is not consumed, so every
// later field fails on it too and keeps its value as well.
void LoadOptions()
{
    FILE* file = LunaPath::Open(kOptionsPath, "r");
    if (!file) return;
    for (int32_t* field : kOptionFields) ReadLongField(file, "%ld,", field);
    std::fclose(file);
}

void BuildApplicationName(char* out, size_t size)
{
    if (size == 0) return;
    // Each note is appended to the text so far; the longest name (a ten-digit
    // frame skip and both notes) stays far below the buffer.
    char name[128];
    int length = std::snprintf(name, sizeof name, "VESPRA");
    if (options.frameSkip != 0) {
        length += std::snprintf(name + length, sizeof name - static_cast<size_t>(length), " F2/F3[%d frameskip]",
                                static_cast<int>(options.frameSkip));
    }
    if (options.backgroundOff != 0) {
        std::snprintf(name + length, sizeof name - static_cast<size_t>(length), " F4[background off]");
    }
    std::snprintf(out, size, "%s", name);
}

void UpdateTitleText()
{
    char name[256];
    BuildApplicationName(name, sizeof name);
    if (!quitting) Luna::SetApplicationName(name);
}

void SaveOptions()
{
    char text[5 * 12 + 1];
    int length = 0;
    for (const int32_t* field : kOptionFields) {
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%ld,",
                                static_cast<long>(*field));
    }
    WriteDataFile(kOptionsPath, text, static_cast<size_t>(length));
}
