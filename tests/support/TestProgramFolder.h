#pragma once
// The folder of the running test program, ending in a separator: where the
// tests leave what they make for a person to look at (new pictures, frame
// reports) and their own scratch discs and copies, apart from the programs'
// folder, which holds only what ships.
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

inline std::string TestProgramFolder() {
#ifdef _WIN32
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of("\\/") + 1);
#else
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string s = n > 0 ? std::string(path, size_t(n)) : std::string();
    return s.substr(0, s.find_last_of('/') + 1);
#endif
}

// A file of that name beside the test program.
inline std::string BesideTestProgram(const std::string& name) { return TestProgramFolder() + name; }
