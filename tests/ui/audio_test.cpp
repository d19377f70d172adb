#include "ui/audio.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "core/files.hpp"
#include "testutil.hpp"

namespace ekiroam::ui {
namespace {

// An output that remembers every call.
struct Recorder : platform::AudioOutput {
  struct Call {
    std::string op;  // "start", "volume", "stop"
    platform::PlayerID id = 0;
    const platform::Clip* clip = nullptr;
    double volume = 0;
    bool loop = false;
  };
  std::vector<Call> calls;
  bool refuse = false;  // no player can be created
  platform::PlayerID last = 0;

  platform::PlayerID Start(std::shared_ptr<const platform::Clip> clip, double volume, bool loop) override {
    if (refuse) return 0;
    calls.push_back({"start", ++last, clip.get(), volume, loop});
    return last;
  }
  void SetVolume(platform::PlayerID id, double volume) override {
    calls.push_back({"volume", id, nullptr, volume});
  }
  void Stop(platform::PlayerID id) override { calls.push_back({"stop", id}); }
};

// A WAV file from its format fields and raw sample bytes.
std::string wav(uint16_t format, uint16_t channels, uint16_t bits, const std::string& data,
                bool extensible = false, const std::string& extraChunk = "", uint32_t rate = 44100) {
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
  auto u32 = [&](uint32_t v) {
    return u16(static_cast<uint16_t>(v & 0xffff)) + u16(static_cast<uint16_t>(v >> 16));
  };
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  std::string fmt = u16(extensible ? 0xFFFE : format) + u16(channels) + u32(rate) + u32(rate * block) +
                    u16(block) + u16(bits);
  if (extensible) fmt += u16(22) + u16(bits) + u32(3) + u16(format) + std::string(14, '\x01');
  std::string body = "WAVE" + std::string("fmt ") + u32(static_cast<uint32_t>(fmt.size())) + fmt +
                     extraChunk + "data" + u32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

std::string s16(std::initializer_list<int16_t> v) {
  std::string out;
  for (int16_t s : v) out += std::string{static_cast<char>(s & 0xff), static_cast<char>((s >> 8) & 0xff)};
  return out;
}

// A reader that hands out one small valid clip per name and logs the names.
struct Clips {
  std::vector<std::string> read;
  std::map<std::string, std::string> override;
  ClipReader reader() {
    return [this](const std::string& name) -> core::Result<std::string> {
      read.push_back(name);
      if (auto it = override.find(name); it != override.end()) return it->second;
      return wav(1, 2, 16, s16({1, 2, 3, 4}));
    };
  }
};

// A live Audio with a recorder; rec stays valid as long as the Audio.
struct Fixture {
  Clips clips;
  Recorder* rec = nullptr;
  Audio audio;
  Fixture() {
    auto a = newAudio(
        false,
        [this] {
          auto r = std::make_unique<Recorder>();
          rec = r.get();
          return r;
        },
        clips.reader());
    EXPECT_TRUE(a.has_value()) << (a ? "" : a.error().Message());
    if (a) audio = std::move(*a);
  }
};

TEST(newAudio, MutedOpensAndReadsNothing) {
  bool opened = false;
  Clips clips;
  auto a = newAudio(
      true,
      [&] {
        opened = true;
        return std::make_unique<Recorder>();
      },
      clips.reader());
  ASSERT_OK(a);
  EXPECT_FALSE(a->Present());
  EXPECT_FALSE(opened);
  EXPECT_TRUE(clips.read.empty());
  // Every operation on an absent Audio returns at once.
  a->Play("confirm", 1);
  a->Loop("music-map", 0.6);
  a->SetVolumes(0.5, 0.5, 0.5);
  a->StopLoop();
  EXPECT_EQ(a->LoopName(), "");
}

TEST(newAudio, ReadsEveryClipInOrderMelodiesLast) {
  Fixture f;
  ASSERT_TRUE(f.audio.Present());
  ASSERT_EQ(f.clips.read.size(), 22u);
  EXPECT_EQ(f.clips.read.front(), "melody-approach");
  EXPECT_EQ(std::vector<std::string>(f.clips.read.end() - 4, f.clips.read.end()),
            (std::vector<std::string>{"melody-a", "melody-b", "melody-c", "melody-d"}));
  for (const char* name : AllSounds) EXPECT_TRUE(f.audio.HasClip(name)) << name;
}

TEST(newAudio, Errors) {
  Clips missing;
  missing.override["kiosk"] = "";
  auto bad = [&](Clips& c, ClipReader r) {
    return newAudio(
        false, [] { return std::make_unique<Recorder>(); }, r ? r : c.reader());
  };
  EXPECT_ERR(bad(missing, nullptr), "ljud kiosk: ingen RIFF/WAVE-fil");
  // The reader's own error comes through unchanged, and reading stops there.
  Clips gone;
  ClipReader failing = [&](const std::string& name) -> core::Result<std::string> {
    gone.read.push_back(name);
    if (name == "chatter")
      return core::Fail(core::Error("res: sound/chatter.wav: open: no such file or directory"));
    return wav(1, 2, 16, s16({0, 0}));
  };
  EXPECT_ERR(bad(gone, failing), "res: sound/chatter.wav: open: no such file or directory");
  EXPECT_EQ(gone.read.back(), "chatter");
}

TEST(newAudio, DecodesTheGamesOwnSounds) {
  const std::string dir = std::string(EKIROAM_SOURCE_DIR) + "/resources/sound/";
  auto a = newAudio(
      false, [] { return std::make_unique<Recorder>(); },
      [&](const std::string& name) { return core::ReadWholeFile(dir + name + ".wav"); });
  ASSERT_OK(a);
}

platform::PCM samples(const platform::Clip& c) { return platform::PCM(c.Samples.begin(), c.Samples.end()); }

// The test resources' clips, plus two made for this: test-mono.wav (mono,
// 1000 −2000 3000) is decoded whole; test-cut.wav (the game's format after
// a LIST chunk, its data size written far past the end of the file: three
// whole frames and half of one) is read straight.
TEST(LoadClipFile, ReadsEachClipAsDecodingTheWholeFileDoes) {
  static const bool kResources = testutil::UseFixtureResources();
  (void)kResources;
  std::vector<std::string> names(AllSounds.begin(), AllSounds.end());
  names.insert(names.end(), {"test-mono", "test-cut"});
  for (const std::string& name : names) {
    auto direct = LoadClipFile(name);
    ASSERT_OK(direct);
    auto bytes = readClipFile(name);
    ASSERT_OK(bytes);
    auto whole = DecodeWAV(*bytes);
    ASSERT_OK(whole);
    EXPECT_EQ(samples(**direct), *whole) << name;
  }
  EXPECT_EQ(samples(**LoadClipFile("test-mono")), (platform::PCM{1000, 1000, -2000, -2000, 3000, 3000}));
  EXPECT_EQ(samples(**LoadClipFile("test-cut")), (platform::PCM{1, -1, 2, -2, 3, -3}));
  // A clip that is not there fails as reading it would.
  auto missing = LoadClipFile("no-such-clip");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().Message(), readClipFile("no-such-clip").error().Message());
}

// The file mapped at addr in this process, "" when none is (from /proc/self/maps).
std::string fileMappedAt(const void* addr) {
  const auto at = reinterpret_cast<uintptr_t>(addr);
  auto maps = core::ReadWholeFile("/proc/self/maps");
  if (!maps) return "";
  std::istringstream lines(*maps);
  for (std::string line; std::getline(lines, line);) {
    uintptr_t lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx", &lo, &hi) != 2 || at < lo || at >= hi) continue;
    const size_t slash = line.find('/');
    return slash == std::string::npos ? "" : line.substr(slash);
  }
  return "";
}

// A clip in the game's own format plays from its file's own pages; one that
// must be converted (test-mono) from decoded samples in memory.
TEST(LoadClipFile, OwnFormatClipsPlayFromTheirFileMapped) {
  static const bool kResources = testutil::UseFixtureResources();
  (void)kResources;
  const struct {
    const char* name;
    bool mapped;
  } cases[] = {{"confirm", true}, {"music-map", true}, {"test-cut", true}, {"test-mono", false}};
  for (const auto& c : cases) {
    auto clip = LoadClipFile(c.name);
    ASSERT_OK(clip);
    const std::string file = fileMappedAt((*clip)->Samples.data());
    if (c.mapped)
      EXPECT_TRUE(file.ends_with(std::string("/sound/") + c.name + ".wav")) << c.name << ": " << file;
    else
      EXPECT_EQ(file, "") << c.name;
  }
}

TEST(Audio, PlayScalesByEffectsAndMaster) {
  Fixture f;
  f.audio.SetVolumes(0.5, 0.8, 1);
  f.audio.Play("confirm", 0.5);
  f.audio.Play("confirm", 0);       // no volume: nothing
  f.audio.Play("no-such-clip", 1);  // unknown: nothing
  f.audio.SetVolumes(2, 2, 2);      // clamped to 1
  f.audio.Play("win", 3);           // clamped to 1
  f.audio.SetVolumes(1, 0, 1);
  f.audio.Play("lose", 1);  // effects muted: no player at all
  ASSERT_EQ(f.rec->calls.size(), 2u);
  EXPECT_EQ(f.rec->calls[0].op, "start");
  EXPECT_DOUBLE_EQ(f.rec->calls[0].volume, 0.2);
  EXPECT_FALSE(f.rec->calls[0].loop);
  EXPECT_DOUBLE_EQ(f.rec->calls[1].volume, 1.0);
  EXPECT_NE(f.rec->calls[0].clip, f.rec->calls[1].clip);  // each its own clip
}

TEST(Audio, LoopContinuesUnderTheSameName) {
  Fixture f;
  f.audio.Loop("music-map", 0.6);
  f.audio.Loop("music-map", 0.6);
  f.audio.Loop("music-map", 0.3);
  ASSERT_EQ(f.rec->calls.size(), 3u);
  EXPECT_EQ(f.rec->calls[0].op, "start");
  EXPECT_TRUE(f.rec->calls[0].loop);
  EXPECT_DOUBLE_EQ(f.rec->calls[0].volume, 0.6);
  // Not restarted: only the volume of the same player changes.
  EXPECT_EQ(f.rec->calls[1].op, "volume");
  EXPECT_EQ(f.rec->calls[2].op, "volume");
  EXPECT_EQ(f.rec->calls[2].id, f.rec->calls[0].id);
  EXPECT_DOUBLE_EQ(f.rec->calls[2].volume, 0.3);
  EXPECT_EQ(f.audio.LoopName(), "music-map");

  // Another name replaces it.
  f.audio.Loop("chatter", 0.4);
  ASSERT_EQ(f.rec->calls.size(), 5u);
  EXPECT_EQ(f.rec->calls[3].op, "stop");
  EXPECT_EQ(f.rec->calls[3].id, f.rec->calls[0].id);
  EXPECT_EQ(f.rec->calls[4].op, "start");
  EXPECT_EQ(f.audio.LoopName(), "chatter");

  // A level with noise 0 stops whatever loop was playing.
  f.audio.Loop("chatter", 0);
  EXPECT_EQ(f.rec->calls.back().op, "stop");
  EXPECT_EQ(f.audio.LoopName(), "");
}

TEST(Audio, VolumesReachTheRunningLoop) {
  Fixture f;
  f.audio.Loop("music-map", 0.6);
  f.audio.SetVolumes(0.8, 0.8, 0);  // music off: the loop goes silent at once
  ASSERT_EQ(f.rec->calls.back().op, "volume");
  EXPECT_DOUBLE_EQ(f.rec->calls.back().volume, 0);
  // A later loop starts silent but keeps running.
  f.audio.Loop("chatter", 0.5);
  EXPECT_EQ(f.rec->calls.back().op, "start");
  EXPECT_DOUBLE_EQ(f.rec->calls.back().volume, 0);
  EXPECT_TRUE(f.rec->calls.back().loop);
  f.audio.SetVolumes(0.5, 1, 1);  // master × music × the loop's own 0.5
  EXPECT_DOUBLE_EQ(f.rec->calls.back().volume, 0.25);
  EXPECT_DOUBLE_EQ(f.audio.Master(), 0.5);
  f.audio.SetVolumes(-1, 1, 1);
  EXPECT_DOUBLE_EQ(f.audio.Master(), 0);
}

TEST(Audio, UnknownOrRefusedLoopLeavesNoLoop) {
  Fixture f;
  f.audio.Loop("music-map", 0.6);
  f.audio.Loop("no-such-clip", 0.6);
  EXPECT_EQ(f.rec->calls.back().op, "stop");
  EXPECT_EQ(f.audio.LoopName(), "");
  f.rec->refuse = true;
  f.audio.Loop("music-map", 0.6);
  EXPECT_EQ(f.audio.LoopName(), "");
  f.rec->refuse = false;
  const size_t n = f.rec->calls.size();
  f.audio.StopLoop();  // nothing to stop
  EXPECT_EQ(f.rec->calls.size(), n);
}

TEST(MelodyFor, OwnMelodyOrOneByStation) {
  level::Level lvl;
  lvl.Melody = "b";
  lvl.Station = "Shibuya";
  lvl.ID = "shibuya";
  EXPECT_EQ(MelodyFor(lvl), "melody-b");
  lvl.Melody = "";
  // FNV-1a of "Shibuyashibuya" is 4073977751, which is 3 modulo 4.
  EXPECT_EQ(MelodyFor(lvl), "melody-d");
  EXPECT_EQ(melodyFor("", "Tokyo", "tokyo-2"), "melody-c");
  EXPECT_EQ(melodyFor("", "", ""), "melody-b");  // the bare offset basis
  // The two strings are joined without a separator.
  EXPECT_EQ(melodyFor("", "Tokyot", "okyo-2"), "melody-c");
  EXPECT_EQ(melodyFor("zz", "Tokyo", "tokyo-2"), "melody-zz");
}

TEST(DecodeWAV, ConvertsToSixteenBitStereo) {
  struct Case {
    const char* what;
    std::string file;
    platform::PCM want;
  } cases[] = {
      {"stereo 16-bit as it is", wav(1, 2, 16, s16({1, -2, 300, -400})), {1, -2, 300, -400}},
      {"mono is doubled", wav(1, 1, 16, s16({7, -8})), {7, 7, -8, -8}},
      {"8-bit is unsigned around 128",
       wav(1, 1, 8, std::string{'\x80', '\xff', '\x00'}),
       {0, 0, 32512, 32512, -32768, -32768}},
      {"24-bit keeps its top 16 bits", wav(1, 1, 24, std::string{'\x12', '\x34', '\x56'}), {0x5634, 0x5634}},
      {"32-bit integer",
       wav(1, 2, 32, std::string{0, 0, '\x01', '\x02', 0, 0, '\xff', '\xff'}),
       {0x0201, -1}},
      {"extensible PCM", wav(1, 2, 16, s16({5, 6}), true), {5, 6}},
      {"beyond two channels the first two", wav(1, 3, 16, s16({1, 2, 3, 4, 5, 6})), {1, 2, 4, 5}},
      {"odd-sized chunks are padded",
       wav(1, 2, 16, s16({9, 10}), false, std::string("LIST\x03\0\0\0abc\0", 12)),
       {9, 10}},
      // An empty data chunk is a silent clip (the game's own format used to
      // copy from a null buffer).
      {"an empty data chunk, the game's format", wav(1, 2, 16, ""), {}},
      {"an empty data chunk, mono", wav(1, 1, 16, ""), {}},
  };
  for (const auto& c : cases) {
    auto pcm = DecodeWAV(c.file);
    ASSERT_TRUE(pcm.has_value()) << c.what << ": " << pcm.error().Message();
    EXPECT_EQ(*pcm, c.want) << c.what;
  }
  // 32-bit float: full scale and beyond clamp to ±32767.
  std::string fl;
  for (float v : {0.5f, -1.0f, 2.0f, 0.0f}) {
    char b[4];
    std::memcpy(b, &v, 4);
    fl.append(b, 4);
  }
  auto f = DecodeWAV(wav(3, 2, 32, fl));
  ASSERT_OK(f);
  EXPECT_EQ(*f, (platform::PCM{16384, -32767, 32767, 0}));
  // A data size beyond the end keeps the whole frames that are there.
  std::string cut = wav(1, 2, 16, s16({1, 2, 3, 4}));
  cut.resize(cut.size() - 1);
  auto c = DecodeWAV(cut);
  ASSERT_OK(c);
  EXPECT_EQ(*c, (platform::PCM{1, 2}));
}

TEST(DecodeWAV, Errors) {
  EXPECT_ERR(DecodeWAV("RIFF"), "ingen RIFF/WAVE-fil");
  EXPECT_ERR(DecodeWAV(std::string("RIFF\4\0\0\0WAVE", 12)), "fmt-delen saknas");
  std::string noData = wav(1, 2, 16, "");
  noData.resize(noData.size() - 8);
  EXPECT_ERR(DecodeWAV(noData), "data-delen saknas");
  EXPECT_ERR(DecodeWAV(wav(2, 2, 4, "abcd")), "formatet 2 med 4 bitar stöds inte");  // ADPCM
  EXPECT_ERR(DecodeWAV(wav(1, 0, 16, "abcd")), "0 kanaler");
  std::string early = std::string("RIFF\x14\0\0\0WAVE", 12) + std::string("data\4\0\0\0abcd", 12);
  EXPECT_ERR(DecodeWAV(early), "data kommer före fmt");
  EXPECT_ERR(DecodeWAV(wav(1, 2, 16, "abcd", false, "", 22050)), "22050 Hz, spelet kräver 44100 Hz");
}

}  // namespace
}  // namespace ekiroam::ui
