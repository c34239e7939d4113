/*
 * Collects the entries of each archive slot from manifest files, then optionally fills empty slots
 * with placeholders and swaps texture TGAs for DDS bytes, and finally packs and writes every
 * archive plus the generated directory source. All steps share one ArchiveInputs vector indexed by
 * slot number, which the functions keep at ARCHIVE_SLOT_COUNT lists. The driver calls them in that
 * order, so placeholders only land in slots no manifest filled.
 */
#include "tools/packer/Manifest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/archive/ArchiveTable.h"
#include "platform/image/ImageDecoders.h"
#include "tools/packer/BlockCompression.h"

ArchiveInputs EmptyArchiveInputs() { return ArchiveInputs(ARCHIVE_SLOT_COUNT); }

bool ReadManifest(const std::string& path, ArchiveInputs& inputs, std::string& error) {
    // Resizing keeps slot indexing valid for a default-built vector, while entries already present
    // stay, so several manifests accumulate.
    if (inputs.size() != size_t(ARCHIVE_SLOT_COUNT))
        inputs.resize(ARCHIVE_SLOT_COUNT);
    std::ifstream manifest(path);
    if (!manifest) {
        error = "cannot read manifest " + path;
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string line;
    int lineNumber = 0;
    while (std::getline(manifest, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string archive, entry, source, extra;
        // Extraction fails on blank or all-space lines, so archive is non-empty whenever
        // archive[0] is read.
        if (!(words >> archive) || archive[0] == '#')
            continue;
        std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        // Exactly three words are required; a fourth word is an error, so paths cannot contain
        // spaces.
        if (!(words >> entry >> source) || (words >> extra)) {
            error = where + "expected <archive file> <entry path> <source file>";
            return false;
        }
        int slot = -1;
        for (int s = 0; s < ARCHIVE_SLOT_COUNT; ++s)
            if (archive == ArchiveFileName(s))
                slot = s;
        if (slot < 0) {
            error = where + "no archive " + archive;
            return false;
        }
        std::filesystem::path file(source);
        // Relative sources resolve against the manifest's folder, not the working directory;
        // absolute ones are used as given.
        if (file.is_relative())
            file = folder / file;
        PackInput input;
        input.path = entry;
        // The first unreadable file stops the read, but entries pushed from earlier lines remain
        // in inputs.
        if (!ReadWholeFile(file.string(), input.bytes)) {
            error = where + "cannot read " + file.string();
            return false;
        }
        inputs[size_t(slot)].push_back(std::move(input));
    }
    return true;
}

void AddPlaceholderEntries(ArchiveInputs& inputs) {
    if (inputs.size() != size_t(ARCHIVE_SLOT_COUNT))
        inputs.resize(ARCHIVE_SLOT_COUNT);
    for (int slot = 0; slot < ARCHIVE_SLOT_COUNT; ++slot) {
        // Slots that already hold any entry are left untouched.
        if (!inputs[size_t(slot)].empty())
            continue;
        std::string text = std::string("placeholder entry of ") + ArchiveFileName(slot) + "\n";
        inputs[size_t(slot)].push_back({"placeholder.txt", std::vector<uint8_t>(text.begin(), text.end())});
    }
}

int CompressTextureEntries(ArchiveInputs& inputs) {
    int compressed = 0;
    for (size_t slot = 0; slot < inputs.size() && slot < size_t(ARCHIVE_SLOT_COUNT); ++slot) {
        // rfind at position 0 is a prefix test, so only slots whose name starts with
        // "model/texture" are scanned.
        if (std::string(ArchiveFileName(int(slot))).rfind("model/texture", 0) != 0)
            continue;
        for (PackInput& input : inputs[slot]) {
            CImage image;
            ImageFileFormat format = IFF_UNKNOWN;
            // Undecodable bytes, non-TGA images and sides not a multiple of 4 all leave the
            // entry's bytes unchanged.
            if (!DecodeImage(input.bytes.data(), input.bytes.size(), image, &format) || format != IFF_TGA ||
                !CanCompress(image))
                continue;
            input.bytes = EncodeDds(image);
            ++compressed;
        }
    }
    return compressed;
}

bool PackAllArchives(const ArchiveInputs& inputs, const std::string& dataFolder, const std::string& sourcePath,
                     std::string& error, std::vector<PackedArchive>* packed) {
    std::vector<PackedArchive> archives;
    for (int slot = 0; slot < ARCHIVE_SLOT_COUNT; ++slot) {
        std::string fileName = ArchiveFileName(slot);
        // Slots past inputs.size() pack this empty list, so a short inputs vector still yields
        // every archive.
        static const std::vector<PackInput> none;
        const std::vector<PackInput>& slotInputs = size_t(slot) < inputs.size() ? inputs[size_t(slot)] : none;
        PackedArchive archive;
        // Stops at the first failing slot; archive files written for earlier slots stay on disk.
        if (!PackArchive(fileName, ChooseArchiveKey(fileName), slotInputs, archive, error))
            return false;
        if (!WriteArchiveFile(dataFolder, archive, error))
            return false;
        archives.push_back(std::move(archive));
    }
    std::string source = DirectorySource(archives);
    std::error_code ec;
    // The error code is ignored here; a missing folder shows up as the write failure checked
    // below.
    std::filesystem::create_directories(std::filesystem::path(sourcePath).parent_path(), ec);
    std::ofstream out(sourcePath, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    // Testing after close also catches failures while flushing, not only when opening.
    if (!out) {
        error = "cannot write " + sourcePath;
        return false;
    }
    // The archives are handed back only on full success.
    if (packed)
        *packed = std::move(archives);
    return true;
}
