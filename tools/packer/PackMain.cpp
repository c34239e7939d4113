// deskmate_pack: builds the data archives and their compiled directory.
//
//   deskmate_pack --data-dir DIR --source FILE.cpp [--manifest FILE]... [--placeholder] [--compress-textures]
#include <cstdio>
#include <string>

#include "tools/packer/Manifest.h"

namespace {
int Usage() {
    std::fprintf(stderr, "usage: deskmate_pack --data-dir DIR --source FILE.cpp [--manifest FILE]... [--placeholder] "
                         "[--compress-textures]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string dataFolder, source, error;
    // Every slot exists from the start, and each --manifest appends into it in command-line order.
    ArchiveInputs inputs = EmptyArchiveInputs();
    bool placeholder = false, compress = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option needing a value that comes last falls through to the usage message and exit
        // code 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--data-dir" && hasValue) {
            dataFolder = argv[++i];
        } else if (arg == "--source" && hasValue) {
            source = argv[++i];
        } else if (arg == "--manifest" && hasValue) {
            // Manifests are read during parsing, so a bad one exits with 1 before --data-dir or
            // --source is checked.
            if (!ReadManifest(argv[++i], inputs, error)) {
                std::fprintf(stderr, "deskmate_pack: %s\n", error.c_str());
                return 1;
            }
        } else if (arg == "--placeholder") {
            placeholder = true;
        } else if (arg == "--compress-textures") {
            compress = true;
        } else {
            return Usage();
        }
    }
    if (dataFolder.empty() || source.empty())
        return Usage();
    // Placeholders are added before compression; their text bytes do not decode as TGA, so they
    // stay as written.
    if (placeholder)
        AddPlaceholderEntries(inputs);
    if (compress)
        std::printf("deskmate_pack: %d textures block-compressed\n", CompressTextureEntries(inputs));
    // Exit codes: 0 on success, 1 on a manifest or packing failure, 2 on bad usage.
    if (!PackAllArchives(inputs, dataFolder, source, error)) {
        std::fprintf(stderr, "deskmate_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
