// A fresh program folder for one test: a temporary folder with its own data/ and
// ss/, made the current directory while the test runs and removed afterwards.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/vespra-test-XXXXXX";
        if (char* made = mkdtemp(pattern)) path_ = made;
        std::filesystem::create_directory(path_ + "/data");
        std::filesystem::create_directory(path_ + "/ss");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        // Read-only pieces left by a test must not keep the folder alive.
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Writes text into a file of the folder (relative path, '/' separated).
    void Write(const std::string& relative, const std::string& text) const
    {
        FILE* file = std::fopen((path_ + "/" + relative).c_str(), "wb");
        if (!file) return;
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // The whole file, or "<missing>" when it cannot be read.
    std::string Read(const std::string& relative) const
    {
        FILE* file = std::fopen((path_ + "/" + relative).c_str(), "rb");
        if (!file) return "<missing>";
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
        return text;
    }

    // Links a file of the built program folder (the music library, say) into this
    // folder; false when the program folder has no such file.
    bool LinkFromProgramFolder(const std::string& name) const
    {
#ifdef VESPRA_PROGRAM_DIR
        const std::string source = std::string(VESPRA_PROGRAM_DIR) + "/" + name;
        std::error_code ignored;
        if (!std::filesystem::exists(source)) return false;
        std::filesystem::create_symlink(source, path_ + "/" + name, ignored);
        return !ignored;
#else
        (void)name;
        return false;
#endif
    }

    bool Exists(const std::string& relative) const { return std::filesystem::exists(path_ + "/" + relative); }

    // Names of the entries of a sub-folder, sorted, joined with spaces.
    std::string List(const std::string& relative) const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (auto& entry : std::filesystem::directory_iterator(path_ + "/" + relative, ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string joined;
        for (auto& name : names) joined += (joined.empty() ? "" : " ") + name;
        return joined;
    }

private:
    std::string path_;
    std::filesystem::path previous_;
};
