/*
 * Runs the settings store against a real temporary folder and checks what reaches settings.json,
 * what is read back, and what survives damage or a failed write. Calling SetDataDir again on the
 * same folder stands for a restart, since it reads the file afresh. The store, the log and the
 * process limits are shared by the whole process, so the fixture resets the engine around each
 * test and the helpers put the limits back. Tests look at the disk directly through ReadFile and
 * Others, and at the reported errors through ErrorLines.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte, zeros included, so copies can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The stream is a temporary, so the file is flushed and closed
// before the call returns and the store can read it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Copies the texts in log order, so the result stays valid after Log::Clear and tests may rely on
// which error came first.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const LogLine& line : Log::Lines()) {
        if (line.level == LogLevel::ERROR) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/stairblade-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        EngineContext::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override {
        EngineContext::Reset();
        Log::SetEcho(true);
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "settings.json"; }
    // Runs `action` while a file size limit makes writes fail part way, as a full disk does.
    static void OnAFullDisk(const std::function<void()>& action) {
        // Only the soft limit is lowered below, which lets the process raise it again afterwards.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit
        // returns an error that the store can handle.
        const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved;
        // Shorter than the documents used here: {"int":{"coins":999}} already takes 21 bytes, so a
        // write begins and is then cut off.
        tiny.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        action();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previousHandler);
    }
    // File names in the data folder other than settings.json.
    std::vector<std::string> Others() const {
        // Looks at the top level only, but counts links and folders too. The directory gives no
        // fixed order, so tests compare the result only when they expect at most one name.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename() != "settings.json") {
                found.push_back(entry.path().filename().string());
            }
        }
        return found;
    }

    fs::path dir;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartInTheDocumentedForm) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("levelNumber", 4);
    SettingsStore::SetInt("coins", 120);
    SettingsStore::SetFloat("revivePercent", 0.4f);

    SettingsStore::SetDataDir(dir);  // a fresh run reads the file again
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 4);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 120);
    EXPECT_EQ(SettingsStore::GetFloat("revivePercent"), 0.4f);
    // Parsed before comparing, so key order and spacing do not matter here.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())),
              nlohmann::json::parse(
                  R"({"int": {"levelNumber": 4, "coins": 120}, "float": {"revivePercent": 0.4}})"));
    // The line break right after the digits rules out the widened form: 0.4f turned into a double
    // would print as 0.4000000059604645.
    EXPECT_NE(ReadFile(File()).find("0.4\n"), std::string::npos) << "floats written shortest";
    EXPECT_TRUE(Others().empty());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, MissingKeysReadZeroAndOneKeyHoldsOneValue) {
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 0);
    EXPECT_EQ(SettingsStore::GetFloat("revivePercent"), 0.0f);
    EXPECT_FALSE(SettingsStore::HasKey("levelNumber"));
    EXPECT_FALSE(fs::exists(File())) << "reading writes nothing";

    SettingsStore::SetFloat("cameraZoom", 1.5f);
    SettingsStore::SetInt("cameraZoom", 2);  // replaces the float under the same key
    EXPECT_EQ(SettingsStore::GetFloat("cameraZoom"), 0.0f);
    EXPECT_EQ(SettingsStore::GetInt("cameraZoom"), 2);

    SettingsStore::DeleteKey("cameraZoom");
    // Reads the file again, to show that the deletion was saved and not only made in memory.
    SettingsStore::SetDataDir(dir);
    EXPECT_FALSE(SettingsStore::HasKey("cameraZoom"));
    EXPECT_EQ(SettingsStore::GetInt("cameraZoom"), 0);
}

TEST_F(SettingsStoreTest, ABatchSavesAllItsChangesInOneWriteWhenTheOutermostEnds) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 10);
    const std::string old = ReadFile(File());
    int writes = 0;
    // Called when a save is about to rename its new file into place. ++writes > 0 holds from the
    // first call on, so the gate counts the saves and lets each one through.
    AtomicFile::SetRenameGate([&](const std::string&) { return ++writes > 0; });
    {
        // The batch lasts as long as this variable, so it needs a name; an unnamed temporary would
        // end on the same line.
        const SettingsStore::Batch purchase;
        SettingsStore::SetInt("coins", 4);
        {
            // Ends before the outer batch does. The count is still 0 after its closing brace, so
            // only the outermost batch saves.
            const SettingsStore::Batch inner;
            SettingsStore::SetInt("blade2Owned", 1);
            SettingsStore::DeleteKey("bladeTrial");
        }
        SettingsStore::SetFloat("bladeSpin", 1.5f);
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(ReadFile(File()), old) << "nothing reaches the disk before the batch ends";
        EXPECT_EQ(SettingsStore::GetInt("coins"), 4) << "but the values read are the new ones";
    }
    EXPECT_EQ(writes, 1);
    {
        const SettingsStore::Batch unchanged;
        // 4 is the value already held, so setting it again does not count as a change.
        SettingsStore::SetInt("coins", 4);
    }
    EXPECT_EQ(writes, 1) << "a batch that changed nothing writes nothing";
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 4);
    EXPECT_EQ(SettingsStore::GetInt("blade2Owned"), 1);
    EXPECT_EQ(SettingsStore::GetFloat("bladeSpin"), 1.5f);
}

TEST_F(SettingsStoreTest, NonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetFloat("revivePercent", 0.5f);
    // JSON has no way to write NaN. The call logs one error and leaves the earlier 0.5 both in
    // memory and in the file.
    SettingsStore::SetFloat("revivePercent", std::nanf(""));
    EXPECT_EQ(SettingsStore::GetFloat("revivePercent"), 0.5f);
    EXPECT_EQ(ErrorLines().size(), 1u);
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetFloat("revivePercent"), 0.5f);
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideKeptAndTheStoreStartsEmpty) {
    // The last two give their length because a string built from a plain literal stops at the
    // first zero byte: 22 characters of JSON, the zero and "junk" make 27.
    const std::vector<std::string> broken = {
        "{\"int\": {\"coins\": 12",                           // torn write
        "",                                                   // empty
        "[1, 2, 3]",                                          // not an object
        "{\"int\": {\"coins\": 1e400}}",                      // beyond a double
        std::string(100000, '[') + std::string(100000, ']'),  // nested without end
        std::string("{\"int\": {\"coins\": 12}}\0junk", 27),  // junk after the end
        std::string("\0{\"int\": {}}", 13),                   // damaged from the start
    };
    for (const std::string& text : broken) {
        // Cut short because one of the cases is 200000 brackets long.
        SCOPED_TRACE(text.substr(0, 40));
        // Each case gets an empty folder and an empty log, so the counts of one file aside and one
        // error belong to it alone.
        fs::remove_all(dir);
        fs::create_directory(dir);
        Log::Clear();
        WriteFile(File(), text);

        SettingsStore::SetDataDir(dir);
        EXPECT_EQ(SettingsStore::GetInt("coins"), 0);
        ASSERT_EQ(Others().size(), 1u);
        const std::string aside = Others().front();
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        EXPECT_EQ(aside.rfind("settings.json.corrupt-", 0), 0u) << aside;
        EXPECT_EQ(ReadFile(dir / aside), text);
        ASSERT_EQ(ErrorLines().size(), 1u);
        EXPECT_NE(ErrorLines().front().find(aside), std::string::npos) << ErrorLines().front();

        SettingsStore::SetInt("coins", 5);       // new progress goes to a new file ...
        EXPECT_EQ(ReadFile(dir / aside), text);  // ... and the old one is still kept
        SettingsStore::SetDataDir(dir);
        EXPECT_EQ(SettingsStore::GetInt("coins"), 5);
    }
}

TEST_F(SettingsStoreTest, FailedWriteOnAFullDiskKeepsTheLastGoodFile) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 120);
    const std::string good = ReadFile(File());

    // The checks come after the limit is lifted, because it applies to every file the process
    // writes.
    OnAFullDisk([] { SettingsStore::SetInt("coins", 999); });

    EXPECT_EQ(ReadFile(File()), good);
    EXPECT_TRUE(Others().empty()) << "the temporary file is removed";
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines().front().find("last saved settings file is kept"), std::string::npos);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 999) << "the run goes on with the new value";

    SettingsStore::SetInt("levelNumber", 2);  // the next write succeeds and carries both
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 999);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 2);
}

TEST_F(SettingsStoreTest, OnAFullDiskNoTornCopyOfADamagedFileIsLeft) {
    // Only the coins entry is bad, so levelNumber still loads. The damage calls for a copy of the
    // original, and the limit cuts that copy off.
    const std::string text = R"({"int": {"levelNumber": 3, "coins": "many"}})";
    WriteFile(File(), text);
    OnAFullDisk([&] { SettingsStore::SetDataDir(dir); });

    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), 3);
    // The streamed text is evaluated only when the check fails, so front() is not called on the
    // empty list.
    EXPECT_TRUE(Others().empty()) << Others().front();
    EXPECT_NE(ErrorLines().back().find("could not keep a copy"), std::string::npos);
    // The disk has room again by now, but the store still holds back, since this save would
    // destroy the only copy of the damaged text.
    SettingsStore::SetInt("coins", 5);
    EXPECT_EQ(ReadFile(File()), text) << "without its copy the original is not overwritten";
}

TEST_F(SettingsStoreTest, AFilePastTheSizeLimitIsSetAsideAndNoneThatLargeIsWritten) {
    // The JSON is valid, as trailing spaces are allowed, so size is the only reason to refuse it:
    // 2 << 20 is 2097152 spaces against a limit of 1048576 bytes.
    const std::string huge = R"({"int": {"coins": 7}})" + std::string(2 << 20, ' ');
    WriteFile(File(), huge);
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 0);
    ASSERT_EQ(Others().size(), 1u);
    EXPECT_EQ(fs::file_size(dir / Others().front()), huge.size()) << "kept whole";
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines().front().find("more than the 1048576"), std::string::npos);

    SettingsStore::SetInt("coins", 5);
    const std::string good = ReadFile(File());
    // The key alone is 1048576 characters, so its quotes, braces and value push the document past
    // the limit. The save is refused and the file with coins 5 stays.
    SettingsStore::SetInt(std::string(1 << 20, 'k'), 1);
    EXPECT_EQ(ReadFile(File()), good);
    EXPECT_EQ(ErrorLines().size(), 2u);
}

// No new file can be made beside the settings (a read-only folder, a process out of file
// descriptors): the save is refused whole. The descriptor limit binds root as well, where folder
// permissions do not.
TEST_F(SettingsStoreTest, FailedWriteWhereNoFileCanBeMadeKeepsTheLastGoodFile) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 120);
    const std::string good = ReadFile(File());
    // dup returns the lowest free descriptor number, which is the one the next open would get.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    // Descriptors must be below the soft limit. If 0 to 2 are in use, dup gave 3, and a limit of 3
    // leaves no number for a new file while the open ones keep working.
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    // The limit is lifted right after this call, because ReadFile and Others below need
    // descriptors of their own.
    SettingsStore::SetInt("coins", 999);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(ReadFile(File()), good);
    EXPECT_TRUE(Others().empty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines().front().find("cannot create a file in " + dir.string()),
              std::string::npos)
        << ErrorLines().front();
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileInsteadOfRewritingItInPlace) {
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 120);
    const std::string before = ReadFile(File());
    // A second name for the old file: a write in place would change what it shows.
    fs::create_hard_link(File(), dir / "old");
    WriteFile(dir / "settings.json.tmp-stale", "{\"int\": {\"coi");  // a write cut short
    WriteFile(dir / "settings.json.corrupt-20270101-000000.tmp-stale", "{\"in");  // a copy too

    SettingsStore::SetDataDir(dir);  // the leftover of the cut write is cleared on start
    EXPECT_EQ(SettingsStore::GetInt("coins"), 120);
    SettingsStore::SetInt("coins", 121);
    // The rename gave the name settings.json to a new file, so the second name still leads to the
    // old content.
    EXPECT_EQ(ReadFile(dir / "old"), before);
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File()))["int"]["coins"], 121);
    // Both leftovers are gone, while a file whose name does not follow the store's pattern is left
    // alone.
    EXPECT_EQ(Others(), std::vector<std::string>{"old"});
}

// One badly written entry costs only itself: the rest of the progress is read and saved again.
struct BadEntryCase {
    const char* name;
    std::string text;
    const char* named;  // what the error line must name
    // The values expected after loading. 0 stands for an entry that was dropped or was never in
    // the text.
    int levelNumber;
    int coins;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsBadEntryTest : public SettingsStoreTest,
                             public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(SettingsBadEntryTest, KeepsEveryGoodValueAndDropsOnlyTheBadEntry) {
    const BadEntryCase& c = GetParam();
    WriteFile(File(), c.text);
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), c.levelNumber);
    EXPECT_EQ(SettingsStore::GetInt("coins"), c.coins);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);  // the entry, then where the copy is
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    // The original is kept aside, and the good values are saved back at once.
    ASSERT_EQ(Others().size(), 1u);
    EXPECT_EQ(ReadFile(dir / Others().front()), c.text);
    EXPECT_NE(errors[1].find(Others().front()), std::string::npos) << errors[1];
    // The file no longer holds the bad entry, which is why the second start below finds nothing to
    // report.
    EXPECT_NE(ReadFile(File()), c.text);

    // The next start reads a clean file: no error and no second copy.
    Log::Clear();
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("levelNumber"), c.levelNumber);
    EXPECT_EQ(SettingsStore::GetInt("coins"), c.coins);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    EXPECT_EQ(Others().size(), 1u);
}

// The numbers sit just past or far past a type's range: 2147483648 is one more than the largest
// int, 18446744073709551615 does not fit 64 signed bits, and 1e300 fits a double but not a float.
// A section given twice is reported but both parts are read, giving 3 and 7. A key given twice
// keeps its first value, so levelNumber is 3 and not 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadEntryTest,
    ::testing::Values(
        BadEntryCase{"FloatUnderInt",
                     R"({"int": {"levelNumber": 3, "coins": 5000, "sfxMuted": 0.5}})",
                     "\"sfxMuted\"", 3, 5000},
        BadEntryCase{"TextUnderInt", R"({"int": {"levelNumber": 3, "coins": "many"}})", "\"coins\"",
                     3, 0},
        BadEntryCase{"PastInt", R"({"int": {"levelNumber": 3, "coins": 2147483648}})", "\"coins\"",
                     3, 0},
        BadEntryCase{"PastInt64", R"({"int": {"levelNumber": 18446744073709551615, "coins": 9}})",
                     "\"levelNumber\"", 0, 9},
        BadEntryCase{"UnknownSection", R"({"int": {"levelNumber": 3}, "strings": {"a": 1}})",
                     "\"strings\"", 3, 0},
        BadEntryCase{"SectionNotObject", R"({"int": {"levelNumber": 3}, "float": 5})", "\"float\"",
                     3, 0},
        BadEntryCase{"PastFloat", R"({"int": {"levelNumber": 3}, "float": {"v": 1e300}})", "\"v\"",
                     3, 0},
        BadEntryCase{"SectionTwice", R"({"int": {"levelNumber": 3}, "int": {"coins": 7}})",
                     "\"int\"", 3, 7},
        BadEntryCase{"KeyTwice", R"({"int": {"levelNumber": 3, "levelNumber": 5, "coins": 1}})",
                     "\"levelNumber\"", 3, 1}),
    [](const ::testing::TestParamInfo<BadEntryCase>& info) { return info.param.name; });

TEST_F(SettingsStoreTest, TheLargestFloatIsWrittenSoItReadsBack) {
    SettingsStore::SetDataDir(dir);
    // The shortest decimal for this float, 3.4028235e38, is slightly larger than the float itself
    // when read as a double. A range check made on that double would drop a value the store wrote
    // itself.
    SettingsStore::SetFloat("far", std::numeric_limits<float>::max());
    SettingsStore::SetFloat("near", -std::numeric_limits<float>::max());
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetFloat("far"), std::numeric_limits<float>::max());
    EXPECT_EQ(SettingsStore::GetFloat("near"), -std::numeric_limits<float>::max());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, ASettingsFileThatIsAFifoIsNeitherWaitedOnNorReplaced) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    ::alarm(20);  // a regression blocks in open(); end the test instead of the whole run
    SettingsStore::SetDataDir(dir);
    ::alarm(0);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 0);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines().front().find("not a regular file"), std::string::npos);
    // A save that renamed a new file over this name would turn the FIFO into a regular file.
    SettingsStore::SetInt("coins", 4);
    EXPECT_TRUE(fs::is_fifo(File()));
}

TEST_F(SettingsStoreTest, ASymlinkedSaveStaysALinkAndItsTargetIsWritten) {
    fs::create_directory(dir / "synced");
    const fs::path target = dir / "synced" / "stairblade.json";
    WriteFile(target, R"({"int": {"coins": 3}})");
    fs::create_symlink(target, File());
    SettingsStore::SetDataDir(dir);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 3);
    // Renaming onto the link's own path would replace the link and leave the target at 3, so the
    // save has to go to the file the link leads to.
    SettingsStore::SetInt("coins", 4);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(target))["int"]["coins"], 4);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SettingsStoreTest, ALinkStaysALinkThroughRelativeHopsAndToATargetNotYetWritten) {
    fs::create_directory(dir / "synced");
    const fs::path target = dir / "synced" / "stairblade.json";
    fs::create_symlink("hop", File());  // relative, read from the link's folder
    // The path goes through two links, each relative to the folder it lies in. The save must
    // follow both, although nothing exists at the end yet.
    fs::create_symlink("synced/stairblade.json", dir / "hop");  // dangling until the first save
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 4);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_TRUE(fs::is_symlink(dir / "hop"));
    // symlink_status does not follow links, so this shows that the target itself is a regular
    // file. It is an ASSERT because parsing the empty text of a missing file would throw.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(target))["int"]["coins"], 4);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

TEST_F(SettingsStoreTest, ALinkIntoAMissingFolderWritesNothingThere) {
    // The target's folder does not exist, as when a drive is not mounted. Creating it would put
    // the progress in a place the link was not meant to reach.
    fs::create_symlink(dir / "unmounted" / "stairblade.json", File());
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 4);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_FALSE(fs::exists(dir / "unmounted"));
    // Loading and saving together give one error, and it names the missing folder.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines().front().find("unmounted"), std::string::npos) << ErrorLines().front();
}

TEST_F(SettingsStoreTest, ASaveKeepsTheFilesModeAndAReadOnlyFileIsNotReplaced) {
    WriteFile(File(), R"({"int": {"coins": 3}})");
    // Mode 0644. A save puts a new file in place of the old one, so the old mode has to be carried
    // over or others would lose read access.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    SettingsStore::SetDataDir(dir);
    SettingsStore::SetInt("coins", 4);
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_TRUE(ErrorLines().empty());

    const std::string kept = ReadFile(File());
    // Renaming needs write permission on the folder, not on the file, so the system alone would
    // not stop the save.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SettingsStore::SetDataDir(dir);  // the mode is judged by its bits, whoever runs the game
    EXPECT_EQ(SettingsStore::GetInt("coins"), 4);
    // Two refused saves in a row, so the single error expected below shows that the report is not
    // repeated. The file still holds coins 4.
    SettingsStore::SetInt("coins", 5);
    SettingsStore::SetInt("levelNumber", 2);
    EXPECT_EQ(ReadFile(File()), kept);
    ASSERT_EQ(ErrorLines().size(), 1u) << "one line, not one per save";
    EXPECT_NE(ErrorLines().front().find("read-only"), std::string::npos);
    EXPECT_EQ(SettingsStore::GetInt("coins"), 5) << "the run goes on with the new value";
}

}  // namespace
