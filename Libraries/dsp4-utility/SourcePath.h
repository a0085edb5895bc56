#pragma once

#include <cstddef>

namespace vlx::VelmarLogger {

// A source file's path as the log records name it: from the tree's top folder ("Libraries/" or
// "app/", the last one in the path, so that the folder the tree is checked out in does not
// count) up to the file's extension: "Libraries/dsp4-math/AutoCorrelator" for the compiler's
// "/home/me/varnock/Libraries/dsp4-math/AutoCorrelator.cpp". Built at compile time from
// __FILE__ by VLX_SOURCE_PATH below, for the records whose source is their own file. A header
// names itself the same way: "Libraries/dsp4-math/BqHpf" for BqHpf.h.
//
// A file generated into the build tree sits in a folder named "generated" or "...-generated",
// and no folder of the tree is named so. Such a file has no path of its own in the tree: its
// records name the tree file it is generated from (its family or template) with the _AT forms,
// and VLX_SOURCE_PATH does not compile there rather than name a build folder.
inline void generatedFileNamesItsSourceWithTheAtForms() {}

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
        std::size_t segment = begin;
        for (std::size_t i = begin; i < N - 1; ++i) {
            if (file[i] == '/') {
                if (endsWithGenerated(file + segment, i - segment)) {
                    generatedFileNamesItsSourceWithTheAtForms();
                }
                segment = i + 1;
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
    // Whether the folder name of `length` characters at `name` is "generated" or ends in "-generated".
    static constexpr bool endsWithGenerated(const char* name, std::size_t length) {
        constexpr std::size_t kWord = 9; // "generated"
        if (length < kWord || !startsWith(name + (length - kWord), "generated")) {
            return false;
        }
        return length == kWord || name[length - kWord - 1] == '-';
    }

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
