/*
 * Exercises file reading and writing and folder creation on the real file system, each test inside
 * its own temporary folder. Results convert to true on success and otherwise carry an error text
 * that begins with the path concerned. The last test forks a writer and has it killed part-way, to
 * show that the old content survives an unfinished write.
 */
#include "engine/io/Directory.h"
#include "engine/io/File.h"

#include "engine/io/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(FileTest, WrittenTextReadsBackByteForByte) {
    testing::TempDir dir;
    // The length 11 is given because a string built from the literal alone would stop at the
    // embedded nul.
    const std::string samples[] = {"", "plain", std::string("nul\0inside\n", 11), "中文 ✓\r\n", std::string(200000, 'x')};
    for (const std::string& text : samples) {
        ASSERT_TRUE(File::WriteAllText(dir / "a.txt", text));
        IoResult<std::string> read = File::ReadAllText(dir / "a.txt");
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(*read, text);
    }
}

TEST(FileTest, WriteReplacesTheOldContentAndLeavesNoTemporaryFile) {
    testing::TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "a.txt", "a much longer first version"));
    ASSERT_TRUE(File::WriteAllText(dir / "a.txt", "short"));
    // ValueOr turns a failed read into a plain mismatch instead of an access to a missing value.
    EXPECT_EQ(File::ReadAllText(dir / "a.txt").ValueOr(""), "short");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // The one entry is a.txt; a temporary file left beside it would make two.
    EXPECT_EQ(entries, 1);
}

TEST(FileTest, FailuresNameThePathAndTheReason) {
    testing::TempDir dir;
    IoResult<std::string> missing = File::ReadAllText(dir / "missing.json");
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.Error(), StartsWith((dir / "missing.json").string() + ": cannot read: "));
    EXPECT_THAT(missing.Error(), HasSubstr("No such file"));

    EXPECT_THAT(File::ReadAllText(dir.Path()).Error(), HasSubstr("is a folder"));

    IoStatus noFolder = File::WriteAllText(dir / "no" / "such" / "a.txt", "x");
    EXPECT_FALSE(noFolder);
    EXPECT_THAT(noFolder.Error(), StartsWith((dir / "no" / "such" / "a.txt").string() + ": cannot write: "));
    // A failed write must not create the missing parent folders on its way.
    EXPECT_FALSE(Directory::Exists(dir / "no"));
}

TEST(FileTest, ExistsIsTrueForFilesOnly) {
    testing::TempDir dir;
    ASSERT_TRUE(File::WriteAllText(dir / "a.txt", "x"));
    EXPECT_TRUE(File::Exists(dir / "a.txt"));
    EXPECT_FALSE(File::Exists(dir.Path()));
    EXPECT_FALSE(File::Exists(dir / "b.txt"));
}

TEST(DirectoryTest, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    testing::TempDir dir;
    EXPECT_TRUE(Directory::Create(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Directory::Exists(dir / "a" / "b" / "c"));
    EXPECT_TRUE(Directory::Create(dir / "a" / "b"));

    ASSERT_TRUE(File::WriteAllText(dir / "plain", "x"));
    IoStatus overFile = Directory::Create(dir / "plain");
    EXPECT_FALSE(overFile);
    EXPECT_THAT(overFile.Error(), StartsWith((dir / "plain").string() + ": cannot create folder"));
    // Here a plain file stands where a parent folder is needed.
    EXPECT_FALSE(Directory::Create(dir / "plain" / "sub"));
}

// A writer that dies in the middle of writing leaves the old text in place. The child is killed
// by its file-size limit (SIGXFSZ) part-way through the new text, a crash at a known point.
TEST(FileTest, WriterDyingMidWriteLeavesTheOldText) {
    testing::TempDir dir;
    const std::filesystem::path path = dir / "save.txt";
    const std::string oldText = "old and complete";
    ASSERT_TRUE(File::WriteAllText(path, oldText));

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ dumps core by default; a limit of zero keeps the child from leaving a core file.
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The new text is 1 << 20 = 1048576 bytes, so the 4096-byte limit cuts the writer off
        // early.
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        File::WriteAllText(path, std::string(1 << 20, 'n'));
        // Reached only if the limit did not kill the child; the parent then sees a normal exit and
        // fails the signal check. Returning instead would run the destructor of the child's copy
        // of dir and delete the folder the parent still uses.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut off";
    EXPECT_EQ(File::ReadAllText(path).ValueOr("unreadable"), oldText);
}

}  // namespace
}  // namespace engine
