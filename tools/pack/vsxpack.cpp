// vsxpack: packs files into a pack archive.
//   vsxpack <archive> <name>=<file> ...
// Entries keep the order of the arguments. Exit status 1 on any error, and the
// archive is then left as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "PackWriter.h"

namespace {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vsxpack <archive> <name>=<file> ...\n");
        return 1;
    }
    std::vector<PackWriter::Item> items;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "vsxpack: \"%s\" is not <name>=<file>\n", argv[i]);
            return 1;
        }
        PackWriter::Item item;
        item.name = arg.substr(0, eq);
        if (!ReadWholeFile(arg.substr(eq + 1), item.bytes)) {
            std::fprintf(stderr, "vsxpack: cannot read %s\n", arg.substr(eq + 1).c_str());
            return 1;
        }
        items.push_back(std::move(item));
    }
    std::string error;
    if (!PackWriter::WritePack(argv[1], items, error)) {
        std::fprintf(stderr, "vsxpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
