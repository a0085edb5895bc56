/*
 * Checks that the scratch files holding a received impulse response stay private while in use and
 * vanish afterwards. The first test creates two scratch objects side by side in one temporary
 * parent and inspects their paths, modes and contents, then looks at the parent once both are
 * destroyed. The second runs the whole path: received bytes become the input file, the
 * pre-processor writes the output file, and readOutput() returns its bytes before the scratch
 * object goes. Both tests need the parent directory to hold nothing else, since they judge the
 * cleanup by its being empty.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "TempDir.h"
#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"
#include "utility/UserIRPreProcessor/UserIRScratchFiles.h"

namespace {

// Uses lstat, so a symbolic link would report its own mode and not its target's. The mask drops
// the file type bits: a regular file with st_mode 0100600 gives 0600. If lstat fails, the test
// records a failure and the zeroed struct gives mode 0.
unsigned modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777u;
}

TEST(UserIRScratchFilesTest, HoldsTheInputPrivatelyAndRemovesEverything) {
    TempDir parent;
    const std::filesystem::path parentPath = parent.file("");
    std::string inputPath;
    {
        // The explicit length keeps all six bytes; built from the bare literal, the string would
        // end at the embedded NUL after "RIFF".
        const auto first = UserIRScratchFiles::create(parentPath, std::string("RIFF\0\x01", 6));
        const auto second = UserIRScratchFiles::create(parentPath, "other");
        ASSERT_TRUE(first && second);
        // Copied out of the block because the path is checked again after both objects are gone.
        inputPath = first->inputPath();
        const auto directory = std::filesystem::path(inputPath).parent_path();

        // parentPath ends in a separator, so its parent_path() only strips that and still names
        // the same directory.
        EXPECT_EQ(directory.parent_path(), parentPath.parent_path());
        EXPECT_EQ(modeOf(directory.string()), 0700u);
        EXPECT_EQ(modeOf(inputPath), 0600u);
        const auto bytes = readBytes(inputPath);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("RIFF\0\x01", 6));
        EXPECT_EQ(std::filesystem::path(first->outputPath()).parent_path(), directory);
        EXPECT_NE(first->outputPath(), inputPath);
        // The output path is handed out before a file exists there, which is why readOutput()
        // below has no value yet.
        EXPECT_FALSE(std::filesystem::exists(first->outputPath()));
        EXPECT_NE(second->inputPath(), inputPath);
        EXPECT_FALSE(first->readOutput().has_value());
    }
    EXPECT_FALSE(std::filesystem::exists(inputPath));
    EXPECT_TRUE(directoryEntries(parentPath).empty());

    EXPECT_EQ(UserIRScratchFiles::create(parentPath / "missing", "bytes"), nullptr);
    EXPECT_TRUE(directoryEntries(parentPath).empty());
}

// The import as the user-IR handler runs it: received bytes in, device file bytes out, and
// nothing left in the temporary directory afterwards, whether the import worked or not.
TEST(UserIRScratchFilesTest, ImportLeavesNoTemporaryFileOnSuccessOrFailure) {
    TempDir parent;
    const std::filesystem::path parentPath = parent.file("");
    writeAudio(parent.file("source.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, [] {
        // A decaying sine of 9600 samples, 0.2 s at 48000 Hz; the envelope falls by a factor of e
        // every 960 samples, or 20 ms. The source rate differs from the 44100 Hz passed to the
        // pre-processor.
        std::vector<double> ring(9600);
        for (std::size_t n = 0; n < ring.size(); ++n) {
            ring[n] = 0.5 * std::exp(-static_cast<double>(n) / 960.0) * std::sin(0.1 * static_cast<double>(n));
        }
        return std::vector<std::vector<double>>{ring};
    }());
    const auto wav = readBytes(parent.file("source.wav"));
    // Removed once its bytes are in memory; left in place, it would make every emptiness check
    // below fail.
    std::filesystem::remove(parent.file("source.wav"));

    struct Case {
        const char* name;
        std::string received;
        bool succeeds;
    };
    const Case cases[] = {
        {"a WAV file", std::string(wav.begin(), wav.end()), true},
        {"text", "not audio at all", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that the result outlives the scratch object, whose
        // destruction must come before the directory is checked.
        std::optional<std::string> sent;
        {
            const auto scratch = UserIRScratchFiles::create(parentPath, c.received);
            ASSERT_TRUE(scratch);
            {
                // The inner block destroys the pre-processor before the output is read back.
                UserIRPreProcessor preProcessor(scratch->inputPath(), scratch->outputPath(), 44100.0f, 4096.0f,
                                                0.9772372f);
                preProcessor.process();
            }
            sent = scratch->readOutput();
        }
        EXPECT_EQ(sent.has_value(), c.succeeds);
        if (sent) {
            EXPECT_EQ(sent->size(), 16430u);
        }
        EXPECT_TRUE(directoryEntries(parentPath).empty());
    }
}

} // namespace
