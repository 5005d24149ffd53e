#pragma once

#include <cstdio>
#include <cstring>

namespace kem {

// --version and --help are answered before any application object, display or lock exists.
// Returns the exit status when one of them was given, -1 when the program runs as usual.
inline int AtiendeInformativa(int argc, char** argv, const char* programa, const char* uso)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            break;
        if (std::strcmp(a, "--version") == 0)
            std::printf("%s %d.%d\n", programa, KEM_VERSION_MAJOR, KEM_VERSION_MINOR);
        else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            std::fputs(uso, stdout);
        else
            continue;
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return -1;
}

} // namespace kem
