/*
 * Checks the CRC-32 functions at three levels: whole buffers against known values, the single-byte
 * step, and files. The buffer function serves in turn as the reference for the file checksum.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "dsp4-utility/Crc32.h"

namespace {

TEST(Crc32, MatchesStandardCheckValues) {
    struct Case {
        std::string bytes;
        std::uint32_t crc;
    };
    // The one-byte NUL string needs its explicit length; from the literal alone it would be empty
    // and repeat the first case.
    const Case cases[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"abc", 0x352441C2u},
        {std::string("\0", 1), 0xD202EF8Du},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vlx::crc32(c.bytes.data(), c.bytes.size()), c.crc) << "input \"" << c.bytes << "\"";
    }
}

TEST(Crc32, UpdateIsOneTableStepWithoutComplement) {
    // With a zero register the result is the bare table entry for the byte 1.
    EXPECT_EQ(vlx::crc32Update(0x01, 0x00000000u), 0x77073096u);
    std::uint32_t reg = 0xFFFFFFFFu;
    for (char c : std::string("123456789")) {
        reg = vlx::crc32Update(static_cast<std::uint8_t>(c), reg);
    }
    // The all-ones start and the final complement are left to the caller of crc32Update; with
    // both, the value equals the one for "123456789" above.
    EXPECT_EQ(~reg, 0xCBF43926u);
}

TEST(Crc32File, ChecksumsTheRawBytes) {
    TempDir dir;
    // Carriage returns and a Ctrl-Z byte must be counted as they are stored.
    const std::string bytes = std::string("line\r\nnext\x1A tail\0end", 20);
    // The 20 bytes include a NUL after the sixteenth, so the string above is built with its
    // length.
    const std::string path = dir.write("data.bin", bytes);
    std::uint32_t checksum = 0;
    std::int32_t count = -5;
    ASSERT_TRUE(vlx::crc32File(path.c_str(), checksum, count));
    EXPECT_EQ(count, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(checksum, vlx::crc32(bytes.data(), bytes.size()));
}

TEST(Crc32File, MissingAndEmptyFiles) {
    TempDir dir;
    std::uint32_t checksum = 0xDEADBEEFu;
    std::int32_t count = 77;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(vlx::crc32File(dir.file("missing").c_str(), checksum, count));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing"), std::string::npos);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(checksum, 0xDEADBEEFu) << "checksum is untouched when the file cannot be opened";

    const std::string empty = dir.write("empty", "");
    EXPECT_TRUE(vlx::crc32File(empty.c_str(), checksum, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(checksum, 0u);
}

TEST(Crc32File, ReadErrorIsAFailure) {
    TempDir dir;
    // A directory opens for reading on Linux but every read fails.
    std::uint32_t checksum = 0;
    std::int32_t count = 0;
    testing::internal::CaptureStderr();
    const bool ok = vlx::crc32File(dir.file("").c_str(), checksum, count);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    // A count of -1 sets a read error apart from a file that does not open, which gives 0.
    EXPECT_EQ(count, -1);
}

} // namespace
