#pragma once

// Holds an exception's text to "<source>: <line>: <text>": the source a throw names (the
// records' form, "Libraries/dsp4-math/Alias"), any line, and the message. Header only; the
// test executables that include it link the utility library for vlx::Exception.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "dsp4-utility/Exception.h"

// Whether `what` is `source`, ": ", one or more digits, ": " and `text`, nothing else.
inline ::testing::AssertionResult readsAsFrom(const std::string& what, const std::string& source,
                                              const std::string& text) {
    const std::string head = source + ": ";
    const std::string tail = ": " + text;
    bool matches = what.size() > head.size() + tail.size() && what.compare(0, head.size(), head) == 0 &&
                   what.compare(what.size() - tail.size(), tail.size(), tail) == 0;
    for (std::size_t i = head.size(); matches && i < what.size() - tail.size(); ++i) {
        matches = std::isdigit(static_cast<unsigned char>(what[i])) != 0;
    }
    if (matches) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << what << "\" does not read \"" << source << ": <line>: " << text
                                         << "\"";
}

// One throw with its stated source and text.
struct StatedThrow {
    const char* name;
    std::function<void()> trigger;
    std::string source;
    std::string text;
};

// Runs each case's trigger and holds the vlx::Exception it throws to its source and text.
inline void expectStatedThrows(const std::vector<StatedThrow>& cases) {
    for (const StatedThrow& c : cases) {
        try {
            c.trigger();
            ADD_FAILURE() << c.name << ": nothing was thrown";
        } catch (const vlx::Exception& error) {
            EXPECT_TRUE(readsAsFrom(error.what(), c.source, c.text)) << c.name;
        } catch (const std::exception& error) {
            ADD_FAILURE() << c.name << ": not a vlx::Exception: " << error.what();
        }
    }
}
