/*
 * Exercises SettingsStore on real files: typed values and defaults, reopening, processes that die
 * while writing, damaged or foreign files, locks, folders without write permission and concurrent
 * writers. The usual path is to write through one store, close it by leaving a scope or by
 * reset(), and open another on the same path, so that what is read back came from disk.
 * File::WriteAllText and RawSql put the file into states that a normal run would not leave, and
 * LogCapture shows what the store reports. Forked children hand their outcome back through an exit
 * code or through the file they leave.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/io/File.h"
#include "engine/log/Debug.h"
#include "engine/log/LogCapture.h"

#include "engine/io/TempDir.h"
#include "engine/settings/StoreFaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include <sqlite3.h>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives a test its own directory and a path in it. No store is opened here, because many tests
// have to prepare the file first.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrEnabled(false); }
    void TearDown() override { Debug::SetStderrEnabled(true); }

    // Builds a new store on the same path at each call. A temporary such as Open()->Size() closes
    // its store at the end of the full expression.
    std::unique_ptr<SettingsStore> Open() const { return std::make_unique<SettingsStore>(path); }
    std::filesystem::path WithWal() const {
        std::filesystem::path wal = path;
        // SQLite names its write-ahead journal by adding "-wal" to the whole file name, so a.db
        // gives a.db-wal. The += appends text, where / would have made a path below the file.
        wal += "-wal";
        return wal;
    }

    testing::TempDir dir;
    std::filesystem::path path = dir / SettingsStore::kFileName;
};

using testing::RawSql;

TEST_F(SettingsStoreTest, EachTypeReadsBackAndAnyOtherTypeGivesTheDefault) {
    auto store = Open();
    store->SetInt("Gold", 200);
    store->SetFloat("ClaimTimer", 0.2f);
    store->SetString("Name", "tower");

    EXPECT_EQ(store->GetInt("Gold", -1), 200);
    // Reading does not convert: the stored integer 200 asked for as a float gives the default and
    // not 200.0. The defaults differ from the stored values and from zero, so a match shows which
    // path was taken.
    EXPECT_EQ(store->GetFloat("Gold", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("Gold", "none"), "none");

    // Exact comparison is right here, because the same float has to come back bit for bit and no
    // arithmetic lies between.
    EXPECT_EQ(store->GetFloat("ClaimTimer", -1.0f), 0.2f);
    EXPECT_EQ(store->GetInt("ClaimTimer", -1), -1);
    EXPECT_EQ(store->GetString("ClaimTimer", "none"), "none");

    EXPECT_EQ(store->GetString("Name", "none"), "tower");
    EXPECT_EQ(store->GetInt("Name", -1), -1);
    EXPECT_EQ(store->GetFloat("Name", -1.0f), -1.0f);

    // Without a default argument the getters fall back to 0, 0.0f and the empty string.
    EXPECT_EQ(store->GetInt("Missing"), 0);
    EXPECT_EQ(store->GetFloat("Missing"), 0.0f);
    EXPECT_EQ(store->GetString("Missing"), "");
    EXPECT_TRUE(store->HasKey("Name"));
    EXPECT_FALSE(store->HasKey("Missing"));
}

TEST_F(SettingsStoreTest, WritingAKeyWithAnotherTypeReplacesItsValue) {
    {
        auto store = Open();
        store->SetInt("x", 1);
        store->SetString("x", "one");
        EXPECT_EQ(store->GetInt("x", -1), -1);
        EXPECT_EQ(store->GetString("x"), "one");
        store->SetFloat("x", 1.5f);
    }
    auto store = Open();
    // One entry shows that the three writes shared a single row. A row for each type would list
    // "x" three times.
    EXPECT_THAT(store->Entries(), ElementsAre(SettingEntry{"x", 1.5f}));
    EXPECT_EQ(store->GetString("x", "gone"), "gone");
}

TEST_F(SettingsStoreTest, ValuesSurviveReopeningExactly) {
    const std::string bigText(1 << 20, 'z');
    // The length is passed because building the string from the literal alone would stop at the
    // NUL and give "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = Open();
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<std::int32_t>::min()));
        store->SetInt("max", std::numeric_limits<std::int32_t>::max());
        store->SetFloat("tenth", 0.1f);
        store->SetFloat("negativeZero", -0.0f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("infinite", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a number into NULL, so this value cannot come back by the
        // plain route that the other floats can use.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("empty", "");
        store->SetString("chinese", "你好，世界");
        store->SetString("nul", withNul);
        store->SetString("big", bigText);
        store->SetInt("deleted", 5);
        EXPECT_TRUE(store->DeleteKey("deleted"));
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
    // -0.0f == 0.0f is true, so only the sign bit can show that the zero kept its sign. NaN needs
    // isnan below for a similar reason: it is not equal to itself.
    EXPECT_TRUE(std::signbit(store->GetFloat("negativeZero")));
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("infinite"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    // GetString would return "" for a missing key as well, so HasKey has to prove that the empty
    // string was stored.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("chinese"), "你好，世界");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("big"), bigText);
    EXPECT_FALSE(store->HasKey("deleted"));
    // Twelve keys were written and one was deleted.
    EXPECT_EQ(store->Size(), 11u);
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheFileToo) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetString("b", "2");
        EXPECT_TRUE(store->DeleteAll());
        EXPECT_EQ(store->Size(), 0u);
        // A write after DeleteAll shows that the store goes on working, and the reopened file must
        // hold this key alone.
        store->SetInt("after", 3);
    }
    EXPECT_THAT(Open()->Entries(), ElementsAre(SettingEntry{"after", 3}));
}

TEST_F(SettingsStoreTest, KeysWithQuotesAndSqlAreStoredVerbatim) {
    // Keys that would break SQL put together from text, match as patterns, or be trimmed,
    // case-folded or cut at a NUL on the way. The empty key is a key like the others.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "Robert\"); DELETE FROM settings; --",
        "it's",
        "%_*?[]",
        "",
        " padded ",
        "Gold",
        "gold",
        "PeloraFirstRealLoginSucceeded_v2",
        "升级_攻击",
        std::string("nul\0key", 7),
    };
    {
        auto store = Open();
        // Values start at 1, because GetInt gives 0 for a missing key and a lost first key would
        // otherwise go unnoticed.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
        store->DeleteKey("it's");
    }
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) {
        // "it's" has index 2 and was stored as 3, then deleted, so it must read as the default 0.
        int expected = keys[i] == "it's" ? 0 : static_cast<int>(i) + 1;
        EXPECT_EQ(store->GetInt(keys[i]), expected) << "key [" << keys[i] << "]";
    }
    std::vector<std::string> listed;
    for (const SettingEntry& entry : store->Entries()) listed.push_back(entry.key);
    std::vector<std::string> expected = keys;
    std::erase(expected, "it's");
    // std::string compares bytes as unsigned values, so Entries has to list keys in byte order:
    // the empty key first, "Gold" before "gold", and the Chinese key after the ASCII ones.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(SettingsStoreTest, EntriesListEveryKeyWithItsTypeInKeyOrder) {
    auto store = Open();
    // Written as b, c, a, so the order found below cannot be the order of insertion.
    store->SetString("b", "x");
    store->SetFloat("c", 2.5f);
    store->SetInt("a", 1);
    std::vector<SettingEntry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (SettingEntry{"a", 1}));
    EXPECT_EQ(entries[1].Type(), SettingType::String);
    EXPECT_EQ(entries[2].Type(), SettingType::Float);
    EXPECT_EQ(SettingTypeName(entries[2].Type()), "float");
}

// The child writes and dies without closing the store or running a destructor.
TEST_F(SettingsStoreTest, EveryWriteSurvivesTheProcessDyingRightAfterIt) {
    // The fork happens while this test has no store open, since an SQLite connection must not be
    // carried into a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new SettingsStore(path);
        bool ok = store->SetInt("Gold", 200) && store->SetFloat("ClaimTimer", 12.5f) &&
                  store->SetString("Lang", "zh") && store->SetInt("Gold", 350) && store->DeleteKey("Lang");
        // _exit skips destructors and exit handlers, so nothing gets a late chance to save. The
        // exit code tells the parent whether the writes reported success.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Capturing starts before the reopening, so an error raised while the dead process's journal
    // is recovered would be counted.
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetInt("Gold"), 350);
    EXPECT_EQ(store->GetFloat("ClaimTimer"), 12.5f);
    EXPECT_FALSE(store->HasKey("Lang"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Killed at an arbitrary moment among many writes, the file stays readable and holds every write
// up to the last one that returned.
TEST_F(SettingsStoreTest, KillingAWriterMidStreamKeepsEveryFinishedWrite) {
    // The child uses this pipe to say that it has written enough to be killed.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SettingsStore store(path);
        for (int i = 0;; ++i) {
            store.SetInt("k" + std::to_string(i), i);
            // "last" is written after its k key, so finding last == n proves that the write of
            // k<n> had returned. In the other order, a kill between the two would look like a lost
            // write.
            store.SetInt("last", i);
            // Sent once both writes for i == 50 have returned, which is why the parent may demand
            // last >= 50.
            if (i == 50) (void)!write(ready[1], "x", 1);
        }
    }
    // The parent gives up its copy of the write end. If the child died early, read would then
    // return 0 and fail the test instead of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The child keeps writing during this pause, so the kill lands at no particular point in its
    // loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    kill(child, SIGKILL);
    // Waits until the child is really gone, and its file locks with it, before the file is opened
    // again.
    waitpid(child, nullptr, 0);

    LogCapture log;
    auto store = Open();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    int last = store->GetInt("last", -1);
    ASSERT_GE(last, 50);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << "lost k" << i;
}

TEST_F(SettingsStoreTest, FlushPutsEverythingIntoTheDatabaseFileItself) {
    auto store = Open();
    store->SetInt("Gold", 77);
    ASSERT_GT(std::filesystem::file_size(WithWal()), 0u) << "the write should still sit in the journal";
    EXPECT_TRUE(store->Flush());
    // Flush moves the journal's content into the main file and cuts the journal to zero bytes,
    // where before it the write was still in the journal.
    EXPECT_EQ(std::filesystem::file_size(WithWal()), 0u);

    // The main file alone, without its journal, now holds the value.
    testing::TempDir copy;
    std::filesystem::copy_file(path, copy / SettingsStore::kFileName);
    EXPECT_EQ(SettingsStore(copy / SettingsStore::kFileName).GetInt("Gold"), 77);
}

// `make` builds one kind of bad file at the path it is given, and `reason` is text that the
// store's error must contain for it.
struct CorruptCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

std::vector<CorruptCase> CorruptCases() {
    auto bytes = [](std::string content) {
        // The content is captured by value because the returned function outlives this call. It
        // returns void, which the ASSERT macros require.
        return [content](const std::filesystem::path& file) { ASSERT_TRUE(File::WriteAllText(file, content)); };
    };
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    return {
        {"text", bytes("Gold=200\nGem=5\n"), "not a database"},
        {"random bytes", bytes(noise), "not a database"},
        {"another program's database", [](const auto& file) { RawSql(file, "CREATE TABLE scores(n INTEGER);"); },
         "not a settings database"},
        {"settings table with other columns",
         [](const auto& file) {
             { SettingsStore(file).SetInt("Gold", 1); }
             // The store made the file first and only its table is swapped, so the columns are
             // what gives it away and not a missing table.
             RawSql(file, "DROP TABLE settings; CREATE TABLE settings(k TEXT, v TEXT);");
         },
         "wrong columns"},
        {"a newer format",
         [](const auto& file) {
             { SettingsStore(file).SetInt("Gold", 1); }
             // Raises the format number stored in the database header and leaves the table and its
             // rows as they were.
             RawSql(file, "PRAGMA user_version = 2;");
         },
         "format 2"},
        {"damaged pages",
         [](const auto& file) {
             {
                 // The inner scope closes the store before the bytes are read. SQLite moves the
                 // journal into the main file when the last connection closes, so the main file
                 // then holds the rows.
                 SettingsStore store(file);
                 for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             std::string content = File::ReadAllText(file).Value();
             // The loop below writes up to byte 12287, so the content has to be longer than 3 *
             // 4096 = 12288 bytes. The 400 texts of 100 characters alone make 40000.
             ASSERT_GT(content.size(), 3 * 4096u);
             // Overwrites bytes 4104 to 12287. The first 4096 bytes, with the SQLite header, stay
             // intact, so the file still passes for a database and the damage shows only when its
             // pages are read.
             for (size_t i = 4096 + 8; i < 3 * 4096; ++i) content[i] = static_cast<char>(0xA5);
             ASSERT_TRUE(File::WriteAllText(file, content));
         },
         "damaged"},
    };
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideReportedAndDefaultsApply) {
    for (const CorruptCase& c : CorruptCases()) {
        SCOPED_TRACE(c.name);
        testing::TempDir caseDir;
        const std::filesystem::path file = caseDir / SettingsStore::kFileName;
        c.make(file);
        // A failed ASSERT inside `make` returns from that function alone, so the test has to stop
        // itself here.
        if (::testing::Test::HasFatalFailure()) return;
        // Taken before the store sees the file, to prove later that the file moved aside is the
        // same byte for byte.
        const std::string original = File::ReadAllText(file).Value();

        LogCapture log;
        {
            SettingsStore store(file);
            EXPECT_EQ(store.Size(), 0u);
            EXPECT_EQ(store.GetInt("Gold", -1), -1);
            ASSERT_TRUE(store.MovedAsideTo().has_value());
            const std::filesystem::path aside = *store.MovedAsideTo();
            EXPECT_THAT(aside.filename().string(), StartsWith("settings.sqlite3.corrupt-"));
            EXPECT_EQ(File::ReadAllText(aside).ValueOr("missing"), original) << "the bad file was not kept as it was";

            ASSERT_EQ(log.Count(LogLevel::Error), 1u);
            const std::string error = log.Entries().front().message;
            EXPECT_THAT(error, HasSubstr(file.string() + " cannot be read"));
            EXPECT_THAT(error, HasSubstr("moved to " + aside.string()));
            EXPECT_THAT(error, HasSubstr(c.reason));

            // Once the bad file is out of the way, a new one takes its place, and values are saved
            // again within the same run.
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.SetInt("Gold", 9));
        }
        // The second opening must be silent: the bad file is reported once and not at each start.
        log.Clear();
        EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(SettingsStoreTest, ARowWithoutAValidValueFallsBackAloneAndTheOthersLoad) {
    {
        auto store = Open();
        store->SetInt("Gold", 1);
        store->SetInt("Gem", 5);
        store->SetFloat("ClaimTimer", 2.5f);
        store->SetString("Name", "tower");
        store->SetInt("World", 3);
    }
    // Damages four rows in different ways: text where a number belongs, twice, an integer above
    // the 32-bit limit of 2147483647, and a type number the store does not know. Gem is left alone
    // as the control.
    RawSql(path,
           "UPDATE settings SET value = 'lots' WHERE key = 'Gold';"
           "UPDATE settings SET value = 'soon' WHERE key = 'ClaimTimer';"
           "UPDATE settings SET value = 9999999999 WHERE key = 'World';"
           "UPDATE settings SET type = 7 WHERE key = 'Name';");
    {
        LogCapture log;
        auto store = Open();
        // Bad rows are no reason to give up the file: it stays in place, and just the affected
        // keys read as missing.
        EXPECT_FALSE(store->MovedAsideTo().has_value());
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(store->GetInt("Gem"), 5);
        EXPECT_EQ(store->GetInt("Gold", -1), -1);
        EXPECT_EQ(store->GetFloat("ClaimTimer", -1.f), -1.f);
        EXPECT_EQ(store->GetInt("World", -1), -1);
        EXPECT_FALSE(store->HasKey("Name"));
        EXPECT_EQ(log.Count(LogLevel::Error), 4u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved 'Gold' does not hold a 32-bit integer (found text 'lots')"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved 'ClaimTimer' does not hold a float"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved 'World' does not hold a 32-bit integer (found integer 9999999999)"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved 'Name' does not hold a value of a known type (type 7)"));
        EXPECT_TRUE(store->SetInt("Gold", 9));  // a new value replaces the bad row
    }
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetInt("Gold"), 9);
    EXPECT_EQ(store->GetInt("Gem"), 5);
    // Setting Gold replaced its bad row. The other three are still in the file and are reported
    // again, which gives 3 where the first opening gave 4.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// Another program holds the file's write lock for as long as it lives.
struct WriteLockHolder : testing::LockHolder {
    explicit WriteLockHolder(const std::filesystem::path& file) : LockHolder(file, Write) {}
};

TEST_F(SettingsStoreTest, AWriteThatCannotBeDoneNowIsKeptAndSavedLater) {
    auto store = Open();
    store->SetInt("Gold", 1);
    LogCapture log;
    // Declared after Gold was saved as 1, so that the write succeeds and those below are the first
    // to be refused.
    WriteLockHolder other(path);
    EXPECT_FALSE(store->SetInt("Gold", 200));
    EXPECT_FALSE(store->SetString("Name", "tower"));
    // Deleting a key that does not exist is kept as a change too, which makes three pending: Gold,
    // Name and Missing.
    EXPECT_FALSE(store->DeleteKey("Missing"));
    EXPECT_EQ(store->GetInt("Gold"), 200) << "the game goes on with the new value";
    EXPECT_EQ(store->PendingCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "said once, not at every write";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save 'Gold' in " + path.string()));

    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lost if the game ends first"));
    // The names come in key order, though Name was set before Missing was deleted.
    EXPECT_THAT(log.Entries().back().message, HasSubstr("'Gold', 'Missing', 'Name'"));

    other.Release();
    // This flush or the background retry, whichever comes first, saves the three together.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "3 kept settings are now saved"));
    // Closes the store, so that the values checked next come from the file.
    store.reset();
    auto again = Open();
    EXPECT_EQ(again->GetInt("Gold"), 200);
    EXPECT_EQ(again->GetString("Name"), "tower");
}

TEST_F(SettingsStoreTest, KeptWritesAreRetriedWithoutAnotherWriteOrFlush) {
    auto store = Open();
    WriteLockHolder other(path);
    EXPECT_FALSE(store->SetInt("Gold", 300));
    other.Release();
    // The background retry runs a few times a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only PendingCount is called while waiting. A write or a Flush here could save the value
    // itself and hide a background retry that does not run.
    while (store->PendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(store->PendingCount(), 0u);
    EXPECT_EQ(Open()->GetInt("Gold"), 300);
}

TEST_F(SettingsStoreTest, AStoreThatEndsWhileItStillCannotWriteSaysWhatIsLost) {
    LogCapture log;
    {
        auto store = Open();
        store->SetInt("Gold", 1);
        WriteLockHolder other(path);
        store->SetInt("Gold", 2);
        store->SetInt("Gem", 3);
        // The store has to end while the lock is held. Left to the scope, `other` would be
        // destroyed first, being declared later, and the store could then still save both values.
        store.reset();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2 saved settings could not be written to " + path.string()));
    EXPECT_THAT(log.Entries().back().message, HasSubstr("are lost: 'Gem', 'Gold'"));
    // The file keeps the last value that reached it, 1, and not the 2 that the closing store
    // reported as lost.
    EXPECT_EQ(Open()->GetInt("Gold"), 1);
}

// Runs `check` in a child process that cannot write into `folder`: the folder is made read-only,
// and a root test run drops to an unprivileged user first (root writes anywhere). The child's
// failures are reported by its own output; the result says whether it passed.
bool InAProcessThatCannotWrite(const std::filesystem::path& folder, const std::function<void()>& check) {
    namespace fs = std::filesystem;
    // The child may run as another user, who has to pass through the parent directory to reach
    // `folder`, so others get read and search rights on it.
    fs::permissions(folder.parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
    // Without write permission on the folder SQLite cannot create its journal files beside the
    // database either.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group. Exit code 2 makes the caller fail rather than run the check as
        // root.
        if (getuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        check();
        // The child's Google Test results live in its own copy of memory, so the exit code has to
        // carry the verdict to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Gives the folder its write permission back so that the temporary directory can be removed.
    // The files stay read-only, as deleting them depends on the folder's permission and not on
    // theirs.
    fs::permissions(folder, fs::perms::owner_all);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReadAndNeverTouched) {
    struct Case {
        const char* name;
        bool crashAfterLastWrite;  // the journal still holds the last write, as after a crash
    };
    for (Case c : {Case{"flushed", false}, Case{"journal left by a crash", true}}) {
        SCOPED_TRACE(c.name);
        testing::TempDir caseDir;
        const std::filesystem::path folder = caseDir / "data";
        std::filesystem::create_directory(folder);
        const std::filesystem::path file = folder / SettingsStore::kFileName;
        { SettingsStore(file).SetInt("Gold", 777); }
        if (c.crashAfterLastWrite) {
            pid_t writer = fork();
            if (writer == 0) {
                // Left undestroyed on purpose: closing the store would move Gem out of the
                // journal, and the case needs it there.
                auto* store = new SettingsStore(file);
                store->SetInt("Gem", 40);
                _exit(0);
            }
            waitpid(writer, nullptr, 0);
        }
        // Maps each file name to its content, so the comparison at the end also catches a file
        // that was added or removed, such as a new journal.
        std::map<std::string, std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            before[entry.path().filename()] = File::ReadAllText(entry.path()).ValueOr("?");

        EXPECT_TRUE(InAProcessThatCannotWrite(folder, [&] {
            LogCapture log;
            SettingsStore store(file);
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("Gold"), 777);
            // Gem exists nowhere but in the journal, so 40 proves that the journal was read
            // although nothing could be written. In the flushed case it was not set and reads as
            // 0.
            EXPECT_EQ(store.GetInt("Gem"), c.crashAfterLastWrite ? 40 : 0);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "were read, but the file cannot be written"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "Progress made in this run will not be saved"));
            EXPECT_FALSE(store.SetInt("Gold", 0));
            EXPECT_EQ(store.GetInt("Gold"), 0) << "the run goes on with its own values";
            EXPECT_FALSE(store.DeleteAll());
            EXPECT_FALSE(store.Flush());
            // A read-only store queues nothing for a later try, unlike one whose file is locked
            // for a while, where refused writes raise this count.
            EXPECT_EQ(store.PendingCount(), 0u);
        }));
        std::map<std::string, std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            after[entry.path().filename()] = File::ReadAllText(entry.path()).ValueOr("?");
        EXPECT_EQ(after, before) << "nothing in the folder may change";
        // The child set Gold to 0 in its own run, and the file must still say 777.
        EXPECT_EQ(SettingsStore(file).GetInt("Gold"), 777);
    }
}

TEST_F(SettingsStoreTest, SecondBadFileInTheSameSecondGetsItsOwnName) {
    ASSERT_TRUE(File::WriteAllText(path, "first garbage"));
    // The path is copied out before the temporary store closes at the end of the statement. The
    // store has put a new file at `path` by then, which the next line overwrites with other
    // garbage.
    std::filesystem::path firstAside = *Open()->MovedAsideTo();
    ASSERT_TRUE(File::WriteAllText(path, "second garbage"));
    std::filesystem::path secondAside = *Open()->MovedAsideTo();
    // Had both got one name, the second move would have replaced the first file, so the contents
    // are compared as well.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(File::ReadAllText(firstAside).ValueOr(""), "first garbage");
    EXPECT_EQ(File::ReadAllText(secondAside).ValueOr(""), "second garbage");
}

TEST_F(SettingsStoreTest, FileThatCannotBeCreatedLeavesAMemoryStoreAndAnError) {
    LogCapture log;
    // The parent folder does not exist, and the store is expected not to create it at the start.
    const std::filesystem::path nowhere = dir / "no-such-folder" / SettingsStore::kFileName;
    SettingsStore store(nowhere);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.MovedAsideTo().has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot create the saved settings file " + nowhere.string()));
    EXPECT_EQ(store.GetStatus().state, SettingsStore::State::NotSaving);
    EXPECT_FALSE(store.SetInt("Gold", 5)) << "a value that reaches no file is not reported as saved";
    EXPECT_EQ(store.GetInt("Gold"), 5);
    EXPECT_FALSE(store.Flush());
    // The key stays listed as unsaved although no file is there to take it, so a caller can still
    // tell what the run would lose.
    EXPECT_THAT(store.UnsavedKeys(), ElementsAre("Gold"));
}

TEST_F(SettingsStoreTest, MemoryStoreKeepsValuesWithoutAnyFile) {
    // A store built without a path holds its values in memory, under the same rule that a new type
    // replaces the old value.
    SettingsStore store;
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Gold", 3);
    store.SetString("Gold", "three");
    EXPECT_EQ(store.GetString("Gold"), "three");
    EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(SettingsStoreTest, ConcurrentWritersAllLand) {
    {
        auto store = Open();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // `t` is captured by value because the loop changes it while the thread runs. `store`
            // can be a reference, since the threads are joined before it goes out of scope.
            threads.emplace_back([&store, t] {
                for (int i = 0; i < 100; ++i) store->SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    // Four threads with 100 keys of their own make 400, counted after reopening so that a write
    // lost on its way to the file would show.
    EXPECT_EQ(Open()->Size(), 400u);
}

}  // namespace
}  // namespace engine
