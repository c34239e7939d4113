/*
 * Provides file reads and writes that do not leave a partial file behind. ReadWholeFile reads in 4
 * KB chunks and stops before the buffer would pass the caller's cap. CopyToFreeName finds an
 * unused numbered name by exclusive creation, copies into it, and removes the copy if any step
 * fails. CReplacingFileWriter writes to a temporary file beside the target, flushes it to disk on
 * Commit and only then moves it over the target, so Open, Write and Commit must come in that
 * order. A failure, or destruction before Commit, removes the temporary.
 */
#include "platform/archive/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

FILE* OpenForReadingDenyWrite(const char* path) {
#ifdef _WIN32
    return _fsopen(path, "rb", _SH_DENYWR);
#else
    return std::fopen(path, "rb");
#endif
}

// Pushes the written bytes past the C library and the system's cache.
bool FlushToDisk(FILE* file) {
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Creates a file for writing that must not exist yet; null when it does or
// cannot be made.
FILE* CreateNewFile(const char* path) {
#ifdef _WIN32
    // Exclusive creation fails with EEXIST when the name is taken, so an existing file is never
    // truncated; a descriptor that fdopen could not wrap is closed here.
    const int descriptor = _open(path, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    if (descriptor >= 0 && !file)
        _close(descriptor);
#else
    const int descriptor = open(path, O_CREAT | O_EXCL | O_WRONLY, 0644);
    FILE* file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (descriptor >= 0 && !file)
        close(descriptor);
#endif
    return file;
}

// The highest number a kept copy's name takes; far more than a user keeps.
const int FREE_NAME_LIMIT = 9999;

} // namespace

bool CopyToFreeName(const char* source, const std::string& stem, const std::string& extension, std::string& kept) {
    kept.clear();
    FILE* in = OpenForReadingDenyWrite(source);
    if (!in)
        return false;
    FILE* out = nullptr;
    std::string name;
    // With stem "save" and extension ".dat" this tries save-1.dat, then save-2.dat, and so on; any
    // error other than the name being taken ends the search.
    for (int n = 1; n <= FREE_NAME_LIMIT && !out; ++n) {
        name = stem + "-" + std::to_string(n) + extension;
        errno = 0;
        out = CreateNewFile(name.c_str());
        if (!out && errno != EEXIST)
            break;
    }
    bool copied = out != nullptr;
    uint8_t chunk[4096];
    while (copied) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, in);
        if (got > 0 && std::fwrite(chunk, 1, got, out) != got)
            copied = false;
        // A short read means either end of file or an error, and ferror tells the two apart.
        if (got < sizeof chunk) {
            copied = copied && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (out) {
        // The flush comes before the close so the bytes are on disk before the name is reported; a
        // copy that failed at any step is removed.
        copied = FlushToDisk(out) && copied;
        copied = std::fclose(out) == 0 && copied;
        if (!copied)
            std::remove(name.c_str());
    }
    if (copied)
        kept = name;
    return copied;
}

FileReadResult ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    errno = 0;
    FILE* file = OpenForReadingDenyWrite(path);
    if (!file) // a file that is there but cannot be opened is not "missing"
        return errno == ENOENT ? FR_MISSING : FR_READ_ERROR;
    FileReadResult result = FR_OK;
    uint8_t chunk[4096];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // The check comes before the append, so bytes never exceeds maxBytes. With a cap of 5000,
        // a 5000-byte file reads 4096 and then 904 bytes and succeeds; a 5001-byte file gets 905
        // on the second read and fails.
        if (got > maxBytes - bytes.size()) {
            result = FR_TOO_LARGE;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file))
                result = FR_READ_ERROR;
            break;
        }
    }
    std::fclose(file);
    if (result != FR_OK)
        bytes.clear();
    return result;
}

bool ReplaceFileAtomically(const char* source, const char* target) {
#ifdef _WIN32
    // Write-through makes the call return only after the move has reached the disk.
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(source, target) == 0;
#endif
}

CReplacingFileWriter::CReplacingFileWriter(const char* target) : m_target(target), m_temporary(m_target + ".tmp") {}

CReplacingFileWriter::~CReplacingFileWriter() { Abandon(); }

void CReplacingFileWriter::Abandon() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        std::remove(m_temporary.c_str());
    }
}

bool CReplacingFileWriter::Open(bool textMode) {
    // Reopening discards an unfinished temporary from before and clears the failure flag.
    Abandon();
    m_failed = false;
    m_file = std::fopen(m_temporary.c_str(), textMode ? "wt" : "wb");
    return m_file != nullptr;
}

bool CReplacingFileWriter::Write(const void* data, size_t length) {
    if (!m_file || m_failed)
        return false;
    // A failed write is remembered: later writes and Commit refuse, so a file with a gap is never
    // committed.
    if (length && std::fwrite(data, 1, length, m_file) != length)
        m_failed = true;
    return !m_failed;
}

bool CReplacingFileWriter::Commit() {
    if (!m_file)
        return false;
    if (m_failed || !FlushToDisk(m_file)) {
        Abandon();
        return false;
    }
    FILE* file = m_file;
    // The member is cleared before closing so that the destructor's Abandon does not close the
    // file again; from here on, a failure only removes the temporary by its path.
    m_file = nullptr;
    if (std::fclose(file) != 0 || !ReplaceFileAtomically(m_temporary.c_str(), m_target.c_str())) {
        std::remove(m_temporary.c_str());
        return false;
    }
    return true;
}
