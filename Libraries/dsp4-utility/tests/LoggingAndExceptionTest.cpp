#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatedThrow.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/VelmarLoggerKeeps.h"

namespace {

TEST(VelmarLogger, ExtendedLogsOptionMatchesOnlyTheWholeArgument) {
    struct Case {
        std::vector<const char*> args;
        bool extended;
    };
    const Case cases[] = {
        {{"varnock"}, false},
        {{"varnock", "--extended-logs"}, true},
        {{"varnock", "--extended-logs", "--desktop", "--extended-logs"}, true},
        {{"varnock", "--extended-logs=1"}, false},
        {{"varnock", "--extended-log"}, false},
        {{"varnock", "-extended-logs"}, false},
    };
    for (const auto& c : cases) {
        // The switch outlives a case: without this reset the true of the third case would leak
        // into the fourth, which must read false.
        vlx::VelmarLogger::disableExtendedLogs();
        vlx::VelmarLogger::applyArguments(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(vlx::VelmarLogger::extendedLogs(), c.extended) << "argument " << c.args.back();
        EXPECT_FALSE(vlx::VelmarLogger::loggingEnabled()) << "only enableAll sets loggingEnabled";
    }
    vlx::VelmarLogger::enableAll();
    EXPECT_TRUE(vlx::VelmarLogger::loggingEnabled());
    EXPECT_TRUE(vlx::VelmarLogger::extendedLogs());
    vlx::VelmarLogger::disableExtendedLogs();
    EXPECT_FALSE(vlx::VelmarLogger::extendedLogs());
}

TEST(VelmarLogger, CallsHaveNoVisibleEffect) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    vlx::VelmarLogger::log("ConnectionManager", "%s", "waitForDevice");
    VLX_LOG_WARN("Device connection timed out after %.3f seconds.", 0.25);
    VLX_LOG_ERROR("%s", "Tried to get data but no audio file is currently loaded.");
    vlx::VelmarLogger::logStrings("Tag", "message");
    vlx::VelmarLogger::logAtStrings("Error", "file.cpp", 3, "message");
    vlx::VelmarLogger::noteName("Algorithm");
    // GetCapturedStdout also ends the capture, so both streams must be fetched for later tests to
    // print normally.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Callers skip building costly arguments on this answer, so it must not claim a record that the
// discarding sinks would drop, whatever the switches say.
TEST(VelmarLogger, NoSinkKeepsAnyRecord) {
    vlx::VelmarLogger::enableAll();
    for (const char* level : {"Debug", "Warn", "Error"}) {
        EXPECT_FALSE(vlx::VelmarLogger::willKeep(level, "PresetHandler")) << level;
    }
    vlx::VelmarLogger::disableExtendedLogs();
}

// The exception text is "<file>: <line>: <formatted text>".
std::string what(const vlx::Exception& e) {
    return e.what();
}

// Taking the array by reference lets the compiler deduce N from the literal, terminator included,
// which SourcePath needs as a template argument.
template <std::size_t N> std::string sourcePathOf(const char (&file)[N]) {
    return vlx::VelmarLogger::SourcePath<N>(file).text;
}

TEST(VelmarLogger, SourcePathRunsFromTheTreesTopFolderToTheExtension) {
    EXPECT_EQ(sourcePathOf("/home/me/varnock/Libraries/dsp4-math/AutoCorrelator.cpp"), "Libraries/dsp4-math/AutoCorrelator");
    // The folder app occurs twice and the last one counts; the dot in ci.v2 is not taken for the
    // extension.
    EXPECT_EQ(sourcePathOf("/srv/app/ci.v2/app/bv-stomp-sdk/source/Handlers/LooperHandler.cpp"),
              "app/bv-stomp-sdk/source/Handlers/LooperHandler");
    EXPECT_EQ(sourcePathOf("/x/app/y/Libraries/dsp4-algorithms/reverb/common/SpringBase/SpringBase.cpp"),
              "Libraries/dsp4-algorithms/reverb/common/SpringBase/SpringBase");
    EXPECT_EQ(sourcePathOf("../../Libraries/dsp4-math/BqHpf.h"), "Libraries/dsp4-math/BqHpf");
    // Only a dot after the last slash starts an extension, so a.b stays whole.
    EXPECT_EQ(sourcePathOf("Libraries/a.b/Name"), "Libraries/a.b/Name");
    // MyLibraries is not the folder Libraries, so no top folder is found and only the extension
    // goes.
    EXPECT_EQ(sourcePathOf("/x/MyLibraries/Name.cpp"), "/x/MyLibraries/Name");
    // Compiles only if the path can be worked out in a constant expression; character 4 of app/X
    // is the X after the slash.
    static_assert(vlx::VelmarLogger::SourcePath<sizeof("app/X.h")>("app/X.h").text[4] == 'X');
    EXPECT_STREQ(VLX_SOURCE_PATH, "Libraries/dsp4-utility/tests/LoggingAndExceptionTest");
}

TEST(Exception, WhatJoinsFileLineAndFormattedText) {
    EXPECT_EQ(what(vlx::Exception("Translator", 12, "Bad value %d", 7)), "Translator: 12: Bad value 7");
    EXPECT_EQ(what(vlx::Exception("Translator", 12, "100%% sure")), "Translator: 12: 100% sure");
    EXPECT_EQ(what(vlx::Exception("Translator", 12, "%s", "")), "Translator: 12: ");
    EXPECT_EQ(what(vlx::Exception("a/b.cpp", 0, "%s=%.1f", "gain", 0.5)), "a/b.cpp: 0: gain=0.5");
}

TEST(Exception, IsARuntimeErrorAndCopyable) {
    try {
        VLX_THROW("invalid %s key", "map<K, T>");
    } catch (const std::runtime_error& e) {
        // The handler sees only the base type; the cast proves that the thrown object is a
        // vlx::Exception.
        const auto* ours = dynamic_cast<const vlx::Exception*>(&e);
        ASSERT_NE(ours, nullptr);
        const vlx::Exception copy = *ours;
        EXPECT_STREQ(copy.what(), e.what());
        EXPECT_TRUE(
            readsAsFrom(e.what(), "Libraries/dsp4-utility/tests/LoggingAndExceptionTest", "invalid map<K, T> key"));
        return;
    }
    FAIL() << "VLX_THROW did not throw";
}

TEST(StringFormat, FormatsLongTextsWhole) {
    // With its brackets the result has 5002 characters, so a small fixed buffer would show up as a
    // cut text.
    const std::string longWord(5000, 'x');
    EXPECT_EQ(vlx::formatString("[%s]", longWord.c_str()), "[" + longWord + "]");
    EXPECT_EQ(vlx::formatString("%u/%d", 3u, -4), "3/-4");
}

} // namespace
