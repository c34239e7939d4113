/*
 * Tests for replacing a file safely and reading it with a size limit. CReplacingFileWriter writes
 * into a temporary file, and only Commit puts that file in the target's place; dropping the writer
 * first removes the temporary and leaves the target as it was. ReadWholeFile returns a status and
 * empties the vector when it fails. CopyToFreeName copies a file to the first numbered name not
 * already taken. The fixture removes the target and a .tmp beside it both before and after each
 * test, so a run that stopped early leaves nothing behind for the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/archive/FileReplace.h"

namespace {

const char* const TARGET = "file_replace_test.bin";

// Binary mode writes embedded NUL and 0xff bytes unchanged. A failed ASSERT here only returns from
// this helper.
void WriteRaw(const char* path, const std::string& bytes) {
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// "<unreadable>" differs from every content the tests write, so a failed read cannot pass as a
// match.
std::string ReadRaw(const char* path) {
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, 1 << 20, bytes) != FR_OK)
        return "<unreadable>";
    return std::string(bytes.begin(), bytes.end());
}

bool Exists(const char* path) {
    FILE* file = std::fopen(path, "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

class FileReplace : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        std::remove(TARGET);
        std::remove((std::string(TARGET) + ".tmp").c_str());
    }
};

} // namespace

TEST_F(FileReplace, CommitReplacesTheOldFile) {
    WriteRaw(TARGET, "old contents");
    CReplacingFileWriter writer(TARGET);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.Write("new", 3));
    // Until the commit the old file is what a reader sees.
    EXPECT_EQ(ReadRaw(TARGET), "old contents");
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(ReadRaw(TARGET), "new");
    EXPECT_FALSE(Exists(writer.GetTemporaryPath().c_str()));
}

// The writer's destructor runs at the end of the block without a commit.
TEST_F(FileReplace, WriterDroppedBeforeCommitLeavesOldFile) {
    WriteRaw(TARGET, "old contents");
    std::string temporary;
    {
        CReplacingFileWriter writer(TARGET);
        ASSERT_TRUE(writer.Open());
        writer.Write("half", 4);
        temporary = writer.GetTemporaryPath();
        EXPECT_TRUE(Exists(temporary.c_str()));
    }
    EXPECT_EQ(ReadRaw(TARGET), "old contents");
    EXPECT_FALSE(Exists(temporary.c_str()));
}

// With no old file, the commit leaves an empty target behind.
TEST_F(FileReplace, CommitCreatesAMissingTarget) {
    CReplacingFileWriter writer(TARGET);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.Commit());
    EXPECT_EQ(ReadRaw(TARGET), "");
}

// Once Open fails, Write and Commit fail as well.
TEST_F(FileReplace, UnwritableFolderFailsAndTouchesNothing) {
    CReplacingFileWriter writer("no_such_folder/x.bin");
    EXPECT_FALSE(writer.Open());
    EXPECT_FALSE(writer.Write("x", 1));
    EXPECT_FALSE(writer.Commit());
}

// The vector starts with one byte, so the first check shows that a missing file clears it. The
// limit is inclusive: a file of 10000 bytes fails with a limit of 9999 and reads with 10000.
TEST_F(FileReplace, WholeFileReadIsBounded) {
    std::vector<uint8_t> bytes = {1};
    EXPECT_EQ(ReadWholeFile(TARGET, 100, bytes), FR_MISSING);
    EXPECT_TRUE(bytes.empty());

    WriteRaw(TARGET, std::string(10000, 'x'));
    EXPECT_EQ(ReadWholeFile(TARGET, 9999, bytes), FR_TOO_LARGE);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWholeFile(TARGET, 10000, bytes), FR_OK);
    EXPECT_EQ(bytes.size(), 10000u);
}

// Each copy takes a name of its own: a later copy, of another file or of the
// same one, never replaces an earlier one.
TEST_F(FileReplace, CopiesTakeTheFirstFreeNameAndReplaceNothing) {
    const std::string stem = "file_replace_kept";
    auto name = [&](int n) { return stem + "-" + std::to_string(n) + ".bin"; };
    for (int n = 1; n <= 3; ++n)
        std::remove(name(n).c_str());
    WriteRaw(name(2).c_str(), "someone else's");
    const struct {
        std::string bytes;
        int expected; // the number of the name it takes
    } copies[] = {{"first", 1}, {std::string("\0\xff second", 9), 3}};
    for (const auto& copy : copies) {
        WriteRaw(TARGET, copy.bytes);
        std::string kept;
        ASSERT_TRUE(CopyToFreeName(TARGET, stem, ".bin", kept));
        EXPECT_EQ(kept, name(copy.expected));
        EXPECT_EQ(ReadRaw(kept.c_str()), copy.bytes);
        EXPECT_EQ(ReadRaw(TARGET), copy.bytes); // the source stays
    }
    EXPECT_EQ(ReadRaw(name(1).c_str()), "first");
    EXPECT_EQ(ReadRaw(name(2).c_str()), "someone else's");

    std::string kept = "stale";
    std::remove(TARGET);
    // With no source, the copy fails, the name is cleared, and no new numbered file is made.
    EXPECT_FALSE(CopyToFreeName(TARGET, stem, ".bin", kept)); // nothing to copy
    EXPECT_EQ(kept, "");
    EXPECT_FALSE(Exists(name(4).c_str()));
    for (int n = 1; n <= 3; ++n)
        std::remove(name(n).c_str());
}
