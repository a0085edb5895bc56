#pragma once

#include <cstddef>

namespace vlx::VelmarLogger {

// A source file's path as the log records name it: from the tree's top folder ("Libraries/" or
// "app/", the last one in the path, so that the folder the tree is checked out in does not
// count) up to the file's extension: "Libraries/dsp4-math/AutoCorrelator" for the compiler's
// "/home/me/varnock/Libraries/dsp4-math/AutoCorrelator.cpp". Built at compile time from
// __FILE__ by VLX_SOURCE_PATH below, for the records whose source is their own file.
template <std::size_t N> struct SourcePath {
    char text[N] = {};

    constexpr explicit SourcePath(const char (&file)[N]) {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if ((i == 0 || file[i - 1] == '/') && (startsWith(file + i, "Libraries/") || startsWith(file + i, "app/"))) {
                begin = i;
            }
        }
        std::size_t end = N - 1;
        for (std::size_t i = begin; i < N - 1; ++i) {
            if (file[i] == '/') {
                end = N - 1;
            } else if (file[i] == '.') {
                end = i;
            }
        }
        for (std::size_t i = begin; i < end; ++i) {
            text[i - begin] = file[i];
        }
    }

  private:
    static constexpr bool startsWith(const char* text, const char* prefix) {
        for (; *prefix != '\0'; ++text, ++prefix) {
            if (*text != *prefix) {
                return false;
            }
        }
        return true;
    }
};

} // namespace vlx::VelmarLogger

// The calling file's path in the records' form (see SourcePath), in static storage.
#define VLX_SOURCE_PATH                                                                                                \
    ([]() -> const char* {                                                                                             \
        static constexpr ::vlx::VelmarLogger::SourcePath<sizeof(__FILE__)> path(__FILE__);                             \
        return path.text;                                                                                              \
    }())
