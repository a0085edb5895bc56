/*
 * Tests the LZ4 wrapper on its round trip and its failures. Both compress and decompress return
 * the number of bytes they wrote, or 0 on failure, so the results are compared with sizes or with
 * 0. The helpers make repeatable inputs, one that packs well and one that hardly packs, and
 * compress them into a buffer of compressBound size.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dsp4-utility/compression/Lz4.h"

namespace {

std::string presetLikeDocument(std::size_t size) {
    std::string text;
    // The fixed seed gives the same document on each run, so a failure can be repeated.
    std::mt19937 random(7);
    while (text.size() < size) {
        text += "{\"velmarId\":\"ACD_AC30Brilliant\",\"gain\":" + std::to_string(random() % 1000) + "},";
    }
    // The loop overshoots by part of an entry; the cut makes the size exact, even in mid-entry.
    text.resize(size);
    return text;
}

// Random bytes hold hardly any repeats, so LZ4 cannot shrink them and the output comes near the
// bound.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::mt19937 random(11);
    for (auto& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

std::vector<char> compressed(const std::string& source) {
    std::vector<char> out(static_cast<std::size_t>(vlx::Lz4::compressBound(static_cast<int>(source.size()))));
    const int size =
        vlx::Lz4::compress(source.data(), static_cast<int>(source.size()), out.data(), static_cast<int>(out.size()));
    // A failed compress returns 0 and leaves an empty vector, which the round trip's ASSERT_GT
    // reports.
    out.resize(static_cast<std::size_t>(size));
    return out;
}

TEST(Lz4, RoundTripsWithinTheBound) {
    const std::string inputs[] = {"x", presetLikeDocument(20000), noise(4096), std::string(300000, 'a')};
    for (const auto& source : inputs) {
        const auto packed = compressed(source);
        ASSERT_GT(packed.size(), 0u) << "size " << source.size();
        EXPECT_LE(packed.size(), static_cast<std::size_t>(vlx::Lz4::compressBound(static_cast<int>(source.size()))));
        std::string unpacked(source.size(), '\0');
        EXPECT_EQ(vlx::Lz4::decompress(packed.data(), static_cast<int>(packed.size()), unpacked.data(),
                                       static_cast<int>(unpacked.size())),
                  static_cast<int>(source.size()));
        EXPECT_EQ(unpacked, source) << "size " << source.size();
    }
}

// The bound is size + size / 255 + 16 in integer division: 20000 + 78 + 16 = 20094. Sizes below 0
// or above 0x7E000000 give 0.
TEST(Lz4, CompressBound) {
    struct Case {
        int size;
        int bound;
    };
    const Case cases[] = {
        {0, 16},         {1, 17}, {255, 272}, {20000, 20094}, {0x7E000000, 0x7E000000 + 0x7E000000 / 255 + 16},
        {0x7E000001, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(vlx::Lz4::compressBound(c.size), c.bound) << "size " << c.size;
    }
}

TEST(Lz4, CompressFailsIntoTooSmallDestination) {
    const std::string source = noise(1000);
    std::vector<char> tiny(10);
    EXPECT_EQ(vlx::Lz4::compress(source.data(), static_cast<int>(source.size()), tiny.data(), 10), 0);
}

TEST(Lz4, BadInputDecompressesToZeroWithinCapacity) {
    const std::string source = presetLikeDocument(5000);
    const auto packed = compressed(source);

    struct Case {
        const char* name;
        std::vector<char> input;
        int capacity;
    };
    // In an LZ4 block the first byte's high four bits count literals, and 15 means that the
    // following bytes add to the count. Two 0xFF bytes thus claim at least 15 + 255 = 270
    // literals.
    std::vector<char> corrupted = packed;
    corrupted[0] = static_cast<char>(0xFF);
    corrupted[1] = static_cast<char>(0xFF);
    const Case cases[] = {
        {"truncated", std::vector<char>(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)),
         static_cast<int>(source.size())},
        {"corrupted", corrupted, static_cast<int>(source.size())},
        {"destination one byte short", packed, static_cast<int>(source.size()) - 1},
    };
    for (const auto& c : cases) {
        // Guard bytes after the capacity must survive.
        std::vector<char> out(static_cast<std::size_t>(c.capacity) + 64, '#');
        EXPECT_EQ(vlx::Lz4::decompress(c.input.data(), static_cast<int>(c.input.size()), out.data(), c.capacity), 0)
            << c.name;
        for (std::size_t i = static_cast<std::size_t>(c.capacity); i < out.size(); ++i) {
            ASSERT_EQ(out[i], '#') << c.name << ": wrote past the capacity at " << i;
        }
    }
}

} // namespace
