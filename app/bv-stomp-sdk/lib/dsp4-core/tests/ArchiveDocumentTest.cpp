// Emptying the archive's document and stepping into its members and items.

#include <gtest/gtest.h>

#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

TEST(ArchiveDocument, ClearKeepsTheRootsKindAndReturnsToTheRoot) {
    struct Case {
        const char* root;
        const char* cleared;
    } cases[] = {
        {R"({"a":{"b":{"c":1}}})", "{}"},
        {"[1,[2]]", "[]"},
        {R"("text")", R"("")"},
        {"true", "false"},
        {"12.5", "0.0"},
        {"-3", "0"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        DspArchive archive{std::string(c.root)};
        archive.enterObject("a");
        archive.enterObject("b");
        archive.clear();
        EXPECT_EQ(archive.toString(), c.cleared) << c.root;
        EXPECT_EQ(archive.dump(), c.cleared) << c.root; // the cursor is on the root again
    }
}

TEST(ArchiveDocument, EnteringIsExactAndLeavesTheCursorOnFailure) {
    DspArchive archive{std::string(R"({"Gain":{"x":1},"list":[{"n":2}],"n":4})")};
    EXPECT_FALSE(archive.enterObject("gain"));
    EXPECT_FALSE(archive.enterArrayItem(0)); // an object has no items
    ASSERT_TRUE(archive.enterObject("list"));
    EXPECT_FALSE(archive.enterObject("n")); // an array has no members
    EXPECT_FALSE(archive.enterArrayItem(1));
    EXPECT_FALSE(archive.enterArrayItem(-1));
    ASSERT_TRUE(archive.enterArrayItem(0));
    ASSERT_TRUE(archive.enterObject("n"));
    EXPECT_FALSE(archive.enterObject("n")); // a number has no members
    EXPECT_FALSE(archive.enterArrayItem(0));
    EXPECT_EQ(archive.dump(), "2");

    DspArchive empty{std::string("[]")};
    EXPECT_FALSE(empty.enterArrayItem(0));
}

} // namespace
