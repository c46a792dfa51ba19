// The baked atlas is kept on disk after the first load, read back instead of baked at the next,
// and baked again (and the file replaced) when the kept file is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/FontAtlasCache.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty cache folder of its own, so the first load in a test has to bake and
// later loads find what it kept.
class FontAtlasCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The line number of the running test makes the name differ between tests of this file, so
        // they do not share a folder even when run as separate processes.
        folder = fs::temp_directory_path() /
                 ("stairblade-atlas-" +
                  std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        // Clears what an interrupted earlier run may have left; a kept atlas would turn the first
        // load into a read.
        fs::remove_all(folder);
        EngineContext::Reset();
        FontAtlasCache::SetFolder(folder.string());
        std::string error;
        fontPath = Font::FindSystemFont(error);
        ASSERT_FALSE(fontPath.empty()) << error;
    }
    void TearDown() override {
        // The cache is pointed away from the folder before the folder is deleted.
        FontAtlasCache::SetFolder({});
        fs::remove_all(folder);
    }
    // The one atlas file in the folder (the test loads one font).
    fs::path AtlasFile() const {
        // The iterator throws if the folder does not exist, so call this after a load has written
        // to it. An empty path means that no atlas was kept.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".atlas") {
                return entry.path();
            }
        }
        return {};
    }
    fs::path folder;
    std::string fontPath;
};

// Font is not movable; compare two loads field by field.
void ExpectSameBake(const Font& a, const Font& b) {
    EXPECT_EQ(a.Atlas().width, b.Atlas().width);
    EXPECT_EQ(a.Atlas().height, b.Atlas().height);
    // Compared inside EXPECT_TRUE, so a mismatch reports false instead of listing pixel values.
    EXPECT_TRUE(a.Atlas().pixels == b.Atlas().pixels);
    EXPECT_FLOAT_EQ(a.Ascent(), b.Ascent());
    EXPECT_FLOAT_EQ(a.FieldRange(), b.FieldRange());
    for (uint32_t cp : {0x41u, 0x67u, 0x24u, 0xD7u}) {  // A g $ ×
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(a.Find(cp), nullptr);
        EXPECT_EQ(a.Find(cp)->uvMin, b.Find(cp)->uvMin);
        EXPECT_EQ(a.Find(cp)->advance, b.Find(cp)->advance);
    }
    EXPECT_FLOAT_EQ(a.Kerning('A', 'V'), b.Kerning('A', 'V'));
}

TEST_F(FontAtlasCacheTest, TheFirstLoadKeepsTheBakeAndTheNextReadsIt) {
    Font baked;
    std::string error;
    ASSERT_TRUE(baked.LoadFile(fontPath, error)) << error;
    const fs::path file = AtlasFile();
    ASSERT_FALSE(file.empty()) << "no atlas kept in " << folder;

    // Mark the kept atlas, so a load that takes it shows the mark where a bake would not.
    FontAtlasCache::Entry entry;
    std::string problem;
    const std::string name = file.stem().string();
    // The file name without its extension is the cache key in hexadecimal, which lets the test
    // open the entry without working out the key itself.
    const uint64_t key = std::stoull(name, nullptr, 16);
    ASSERT_TRUE(FontAtlasCache::Read(key, 100000, entry, problem)) << problem;
    entry.atlas.pixels[0] = 77;
    // Written under the same key, the marked entry takes the place of the one the next load looks
    // up.
    ASSERT_TRUE(FontAtlasCache::Write(key, entry, error)) << error;

    Font reused;
    ASSERT_TRUE(reused.LoadFile(fontPath, error)) << error;
    EXPECT_EQ(reused.Atlas().pixels[0], 77) << "the font was baked again";
    // With the mark taken out again, the rest of the kept pixels must equal the bake, so the entry
    // was stored without loss.
    entry.atlas.pixels[0] = baked.Atlas().pixels[0];
    EXPECT_TRUE(entry.atlas.pixels == baked.Atlas().pixels);
    EXPECT_NE(reused.Atlas().version, Texture2D{}.version) << "a new atlas must be uploaded";
}

TEST_F(FontAtlasCacheTest, AReadBackAtlasDrawsAsTheBakeDid) {
    Font baked;
    std::string error;
    ASSERT_TRUE(baked.LoadFile(fontPath, error)) << error;
    // The second load finds the file kept by the first. The test above proves that it is really
    // read; this one compares what the two loads give.
    Font reused;
    ASSERT_TRUE(reused.LoadFile(fontPath, error)) << error;
    ExpectSameBake(reused, baked);
}

TEST_F(FontAtlasCacheTest, ADamagedKeptAtlasIsBakedAgainAndReplaced) {
    Font baked;
    std::string error;
    ASSERT_TRUE(baked.LoadFile(fontPath, error)) << error;
    const fs::path file = AtlasFile();
    // Measured once on the intact file. The damages capture it by reference and count from it, and
    // every reload must bring the file back to it.
    const auto size = fs::file_size(file);
    const std::vector<std::function<void()>> damages = {
        [&] { fs::resize_file(file, size / 2); },  // cut short
        [&] {                                      // one byte changed in the pixels
            // Opening for both reading and writing keeps the contents, so one byte is overwritten
            // 100 bytes before the end and the length stays right. Only a check of the contents
            // can notice this. The stream closes when the lambda returns, before the font is
            // loaded.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size - 100));
            f.put('\x5a');
        },
        [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not an atlas"; },
        [&] { fs::resize_file(file, 0); },
    };
    // The rounds build on each other: each load must replace the damaged file, or the next damage
    // would not start from a whole one.
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(i);
        damages[i]();
        // Emptied in each round, so a message found below comes from this load and not from an
        // earlier one.
        Log::Clear();
        Font again;
        ASSERT_TRUE(again.LoadFile(fontPath, error)) << error;
        ExpectSameBake(again, baked);
        bool told = false;
        for (const LogLine& line : Log::Lines()) {
            told = told || line.text.find("baking the font again") != std::string::npos;
        }
        EXPECT_TRUE(told);
        EXPECT_EQ(fs::file_size(file), size) << "the kept file is replaced whole";
    }
    // Missing: baked and kept again, quietly.
    fs::remove(file);
    Log::Clear();
    Font fresh;
    ASSERT_TRUE(fresh.LoadFile(fontPath, error)) << error;
    // A missing file is the normal state before a first load, so unlike damage it must not be
    // reported.
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(FontAtlasCacheTest, AnotherFileGetsItsOwnAtlas) {
    std::ifstream in(fontPath, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    // The key must change with the length, with the last argument and, further down, with a single
    // bit of the contents.
    EXPECT_NE(FontAtlasCache::KeyOf(bytes.data(), bytes.size(), 1),
              FontAtlasCache::KeyOf(bytes.data(), bytes.size() - 1, 1));
    EXPECT_NE(FontAtlasCache::KeyOf(bytes.data(), bytes.size(), 1),
              FontAtlasCache::KeyOf(bytes.data(), bytes.size(), 2));
    // Flips one bit in the middle, leaving the length equal, so only the contents can tell the two
    // keys apart. The original is then read afresh because this buffer has changed.
    bytes[bytes.size() / 2] ^= 1;
    std::ifstream again(fontPath, std::ios::binary);
    const std::vector<uint8_t> original((std::istreambuf_iterator<char>(again)),
                                        std::istreambuf_iterator<char>());
    EXPECT_NE(FontAtlasCache::KeyOf(bytes.data(), bytes.size(), 1),
              FontAtlasCache::KeyOf(original.data(), original.size(), 1));
}

}  // namespace
