#include "res/res.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <thread>
#include <vector>

#include "core/files.hpp"
#include "testutil.hpp"

namespace ekiroam::res {
namespace {

const std::string kRes = testutil::Fixture("res/resources");

// Every test in this binary finds the fixture folder through the variable;
// the lookup is cached for the whole process.
class ResEnv : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv(kEnvVar, kRes.c_str(), 1); }
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new ResEnv);

// An exists test over a fixed set of folders that records what it was asked.
struct FakeFS {
  std::set<std::string> dirs;
  std::vector<std::string> asked;
  std::function<bool(const std::string&)> fn() {
    return [this](const std::string& p) {
      asked.push_back(p);
      return dirs.contains(core::CleanPath(p));  // as a real status query would
    };
  }
};

TEST(ResLocate, EnvWins) {
  FakeFS fs{{"/opt/game/resources", "/data/res"}, {}};
  // A variable naming a folder is returned cleaned.
  auto r = Locate("/data//res/", "/opt/game", "/home/u", fs.fn());
  ASSERT_OK(r);
  EXPECT_EQ(*r, "/data/res");
  // Once set, nothing else is tried, even when a folder exists beside the executable.
  fs.asked.clear();
  EXPECT_ERR(Locate("/data/file.txt", "/opt/game", "/home/u", fs.fn()),
             "res: EKIROAM_RESOURCES=\"/data/file.txt\" pekar inte på en mapp");
  EXPECT_EQ(fs.asked, std::vector<std::string>{"/data/file.txt"});
  // The value is quoted with escapes.
  EXPECT_ERR(Locate("a\"b\n", "", "", fs.fn()), "res: EKIROAM_RESOURCES=\"a\\\"b\\n\" pekar inte på en mapp");
}

TEST(ResLocate, SearchOrder) {
  struct Case {
    std::string exe, cwd;
    std::set<std::string> dirs;
    std::string want;  // "" when the search fails
    std::vector<std::string> tried;
  } cases[] = {
      {"/opt/game",
       "/home/u",
       {"/opt/game/resources", "/home/u/resources"},
       "/opt/game/resources",
       {"/opt/game/resources"}},
      {"/opt/game",
       "/home/u/src",
       {"/home/resources"},
       "/home/resources",
       {"/opt/game/resources", "/opt/share/ekiroam/resources", "/opt/share/games/ekiroam/resources",
        "/home/u/src/resources", "/home/u/resources", "/home/resources"}},
      // An installed game: PREFIX/bin beside PREFIX/share, wins over the working folder.
      {"/usr/local/bin",
       "/home/u",
       {"/usr/local/share/ekiroam/resources", "/home/u/resources"},
       "/usr/local/share/ekiroam/resources",
       {"/usr/local/bin/resources", "/usr/local/share/ekiroam/resources"}},
      // A distribution's games layout: /usr/games beside /usr/share/games.
      {"/usr/games",
       "/home/u",
       {"/usr/share/games/ekiroam/resources", "/home/u/resources"},
       "/usr/share/games/ekiroam/resources",
       {"/usr/games/resources", "/usr/share/ekiroam/resources", "/usr/share/games/ekiroam/resources"}},
      {"", "/a/b", {}, "", {"/a/b/resources", "/a/resources", "/resources"}},
      {"/opt/game",
       "",
       {},
       "",
       {"/opt/game/resources", "/opt/share/ekiroam/resources", "/opt/share/games/ekiroam/resources"}},
      {"", "", {}, "", {}},
  };
  for (const auto& c : cases) {
    FakeFS fs{c.dirs, {}};
    auto r = Locate("", c.exe, c.cwd, fs.fn());
    EXPECT_EQ(fs.asked, c.tried) << c.exe << " " << c.cwd;
    if (!c.want.empty()) {
      ASSERT_OK(r);
      EXPECT_EQ(*r, c.want);
    } else {
      EXPECT_ERR(r, core::Sprintf("res: hittade ingen \"resources\"-mapp (sökte: %v); sätt EKIROAM_RESOURCES",
                                  c.tried));
    }
  }
  FakeFS fs;
  EXPECT_ERR(Locate("", "", "/a/b", fs.fn()),
             "res: hittade ingen \"resources\"-mapp (sökte: [/a/b/resources /a/resources /resources]); sätt "
             "EKIROAM_RESOURCES");
}

TEST(ResLocate, DirExists) {
  EXPECT_TRUE(dirExists(kRes));
  EXPECT_FALSE(dirExists(kRes + "/data/ok.json"));
  EXPECT_FALSE(dirExists(kRes + "/nothing"));
}

TEST(ResDir, CachesFailure) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a fresh process: the first search fails and later calls give the same
  // error without searching again, even once the variable would now succeed.
  EXPECT_EXIT(
      {
        ::setenv(kEnvVar, "/nonexistent/ekiroam", 1);
        auto first = Dir();
        ::setenv(kEnvVar, kRes.c_str(), 1);
        auto second = Dir();
        bool same = !first && !second && first.error().Message() == second.error().Message() &&
                    first.error().Message() ==
                        "res: EKIROAM_RESOURCES=\"/nonexistent/ekiroam\" pekar inte på en mapp";
        auto p = Path({"data"});
        same = same && !p && p.error().Message() == first.error().Message();
        std::exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ResDir, ConcurrentFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a fresh process, eight threads race for the first lookup; all see
  // the one result.
  EXPECT_EXIT(
      {
        std::vector<std::string> got(8);
        std::vector<std::thread> threads;
        for (size_t k = 0; k < got.size(); ++k)
          threads.emplace_back([&got, k] { got[k] = Dir().value_or("failed"); });
        for (auto& t : threads) t.join();
        bool same = true;
        for (const auto& g : got) same = same && g == kRes;
        std::exit(same ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ResFiles, PathAndReadFile) {
  auto p = Path("data", "ok.json");
  ASSERT_OK(p);
  EXPECT_EQ(*p, kRes + "/data/ok.json");
  auto bytes = ReadFile("data", "ok.json");
  ASSERT_OK(bytes);
  EXPECT_EQ(bytes->substr(0, 8), "{\"Name\":");
  auto missing = ReadFile("data", "missing.json");
  EXPECT_ERR(missing, "res: open " + kRes + "/data/missing.json: no such file or directory");
  EXPECT_TRUE(core::IsNotExist(missing.error()));
  // A name from a save file must not lead outside the folder.
  EXPECT_ERR(ReadFile("text", "../../res_test.cpp"), "res: \"../res_test.cpp\" ligger utanför resursmappen");
  // An absolute element is joined below the folder, like any other.
  EXPECT_EQ(Path("/etc/passwd").value_or(""), kRes + "/etc/passwd");
}

TEST(ResFiles, SizeLimitByKind) {
  struct Case {
    std::string name;
    size_t limit;
  } cases[] = {
      {"data/levels/001.json", core::json::kMaxDataFile},
      {"text/fonts/PixelMplus10-Regular.ttf", kMaxFontFile},
      {"X.OTF", kMaxFontFile},
      {"sound/music-map.wav", kMaxSoundFile},
      {"sprites/tiles.png", kMaxImageFile},
      {"photo.jpg", kMaxImageFile},
      {"json", kMaxImageFile},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeLimit(c.name), c.limit) << c.name;
}

struct Doc {
  std::string Name;
  int Count = 0;
  std::vector<int> List;
};
core::Status Decode(const core::json::Json& j, Doc& d) {
  return core::json::Object(j).Field("name", d.Name).Field("count", d.Count).Field("list", d.List).Done();
}

TEST(ResFiles, LoadJSON) {
  Doc d;
  ASSERT_OK(LoadJSON(d, "data", "ok.json"));
  EXPECT_EQ(d.Name, "tåg");
  EXPECT_EQ(d.Count, 3);
  EXPECT_EQ(d.List, (std::vector<int>{1, 2}));
  // Parse and decode failures name the path inside the folder, not the full
  // path; a parse failure its line and column too.
  Doc bad;
  EXPECT_ERR(LoadJSON(bad, "data", "bad.json"),
             "res: data/bad.json:2:1: data efter JSON-värdet vid offset 14");
  EXPECT_ERR(LoadJSON(bad, "data", "wrongtype.json"),
             "res: data/wrongtype.json: fältet \"name\": väntade text, fick tal");
  EXPECT_EQ(bad.Name, "");  // no partial result
  EXPECT_ERR(LoadJSON(bad, "data", "none.json"),
             "res: open " + kRes + "/data/none.json: no such file or directory");
}

TEST(ResFiles, LoadImage) {
  auto png = LoadImage("sprites", "tiny.png");
  ASSERT_OK(png);
  ASSERT_EQ(png->W, 2);
  ASSERT_EQ(png->H, 2);
  // Straight alpha in the file, premultiplied in memory.
  EXPECT_EQ(png->Pix, (std::vector<uint8_t>{255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 255, 255}));
  auto jpg = LoadImage("sprites", "grey.jpg");
  ASSERT_OK(jpg);
  ASSERT_EQ(jpg->W, 8);
  ASSERT_EQ(jpg->H, 8);
  for (size_t k = 0; k < jpg->Pix.size(); k += 4) {
    ASSERT_NEAR(jpg->Pix[k], 128, 2);
    ASSERT_EQ(jpg->Pix[k + 3], 255);
  }
  // A corrupt image names the full path and the decoder's reason.
  auto bad = LoadImage("sprites", "corrupt.png");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().Message().starts_with("res: " + kRes + "/sprites/corrupt.png: "))
      << bad.error().Message();
  EXPECT_GT(bad.error().Message().size(), ("res: " + kRes + "/sprites/corrupt.png: ").size());
  auto text = LoadImage("data", "ok.json");
  ASSERT_FALSE(text);
  EXPECT_TRUE(text.error().Message().starts_with("res: " + kRes + "/data/ok.json: "));
  EXPECT_ERR(LoadImage("sprites", "none.png"),
             "res: open " + kRes + "/sprites/none.png: no such file or directory");
}

// A JPEG Huffman table of more than 256 codes would be written past the
// decoder's arrays; it is refused before decoding, wherever the table sits.
TEST(ResFiles, DecodeImageRefusesOversizedHuffmanTable) {
  const std::string valid = std::string("\x00\x01", 2) + std::string(15, '\0') + "\x05";    // one code
  const std::string big = "\x10" + std::string(15, '\0') + "\xFF" + std::string(255, 'v');  // 255 codes
  const std::string tooBig = "\x11" + std::string(14, '\0') + "\x80\x81" + std::string(257, 'v');
  auto dht = [](const std::string& tables) {
    const size_t len = tables.size() + 2;
    return std::string("\xFF\xC4") + char(len >> 8) + char(len & 0xFF) + tables;
  };
  const std::vector<std::string> refused = {
      std::string("\xFF\xD8\xFF\xC4\x63\x00\x00\xA7\x63", 9),  // found by fuzzing, cut short
      "\xFF\xFF\xD8\xFF\xFF" + dht(valid + tooBig).substr(1),  // fill bytes before the markers
      "\xFF\xD8" + dht(valid) + dht(big + tooBig),             // a later segment
  };
  for (const std::string& bytes : refused)
    EXPECT_ERR(DecodeImage(bytes, "x.jpg"), "res: x.jpg: bad DHT header");
  // 256 codes fit; that file fails later, for want of a frame.
  const std::string full = std::string(1, '\0') + std::string(14, '\0') + "\x01\xFF" + std::string(256, 'v');
  auto fits = DecodeImage("\xFF\xD8" + dht(full), "x.jpg");
  ASSERT_FALSE(fits);
  EXPECT_NE(fits.error().Message(), "res: x.jpg: bad DHT header");
}

// A scan may name a Huffman table no DHT segment defined (found by fuzzing:
// the decoder then read far outside its tables). Such a table holds only
// symbol 0, so this one-block greyscale file decodes as flat mid-grey.
TEST(ResFiles, DecodeImageUndefinedHuffmanTable) {
  std::string jpg = "\xFF\xD8";
  jpg += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');                    // DQT
  jpg += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);             // SOF0 8x8
  jpg += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10) + std::string(2, '\0');  // SOS, no DHT
  jpg += "\xFF\xD9";
  auto img = DecodeImage(jpg, "x.jpg");
  ASSERT_OK(img);
  ASSERT_EQ(img->W, 8);
  ASSERT_EQ(img->H, 8);
  for (size_t k = 0; k < img->Pix.size(); k += 4) {
    ASSERT_EQ(img->Pix[k], 128) << k;
    ASSERT_EQ(img->Pix[k + 3], 255) << k;
  }
}

// PNGs that would make the decoder ask for gigabytes fail before it does.
TEST(ResFiles, DecodeImageRefusesHugePNG) {
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  auto ihdr = [&](uint32_t w, uint32_t h) {
    return be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
  };
  const std::string sig = "\x89PNG\r\n\x1a\n";
  // An IDAT that claims 2 GiB in a file of a few bytes (found by fuzzing).
  EXPECT_ERR(DecodeImage(sig + ihdr(1, 1) + be32(0x7FFFFFF0) + "IDAT" + "xx", "x.png"),
             "res: x.png: truncated chunk");
  // More than 4096 pixels on a side.
  EXPECT_ERR(DecodeImage(sig + ihdr(4097, 1) + be32(0) + "IEND" + be32(0), "x.png"), "res: x.png: too large");
  EXPECT_ERR(DecodeImage(sig + ihdr(1, 16384) + be32(0) + "IEND" + be32(0), "x.png"),
             "res: x.png: too large");
}

// A legal PNG whose first IDAT chunk is empty (found by fuzzing: stb_image
// copied from its null buffer) decodes like any other.
TEST(ResFiles, DecodeImageEmptyFirstIDAT) {
  auto bytes = core::ReadWholeFile(testutil::Fixture("res/empty-first-idat.png"));
  ASSERT_OK(bytes);
  auto img = DecodeImage(*bytes, "empty-first-idat.png");
  ASSERT_OK(img);
  ASSERT_EQ(img->W, 2);
  ASSERT_EQ(img->H, 2);
  EXPECT_EQ(img->At(0, 1), (gfx::Color{255, 0, 0, 255}));
  EXPECT_EQ(img->At(1, 0), (gfx::Color{0, 128, 0, 128}));  // premultiplied
}

}  // namespace
}  // namespace ekiroam::res
