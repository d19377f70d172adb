// The dictionary is a data file and the texts it cuts come from level files.
// Input: dictionary JSON, optionally followed by a NUL byte and a text. The
// text is cut with the parsed dictionary, or with the game's own when the
// JSON is rejected, so both the loader and the tokenizer see hostile bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/files.hpp"
#include "lang/dictionary.hpp"
#include "lang/knowledge.hpp"
#include "lang/render.hpp"

namespace {

using namespace ekiroam;

const lang::Dictionary* GameDictionary() {
  static const std::optional<lang::Dictionary> dict = []() -> std::optional<lang::Dictionary> {
    auto bytes = core::ReadWholeFile(EKIROAM_SOURCE_DIR "/resources/text/jp-dictionary.json");
    if (!bytes) return std::nullopt;
    auto d = lang::ParseDictionary(*bytes);
    if (!d) return std::nullopt;
    return std::move(*d);
  }();
  return dict ? &*dict : nullptr;
}

void Cut(const lang::Dictionary& d, std::string_view text) {
  (void)d.Tokenize(text);
  (void)d.Unknown(text);
  (void)d.WordsIn(text);
  (void)lang::Render(d, nullptr, text, "sv");
  (void)lang::Render(d, nullptr, text, "en");
  lang::Knowledge know;
  (void)lang::Render(d, &know, text, "sv");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t nul = in.find('\0');
  const std::string_view json = in.substr(0, nul);
  const std::string_view text =
      nul == std::string_view::npos ? "東京駅から上野駅へ (JR) ー" : in.substr(nul + 1);
  auto d = lang::ParseDictionary(json);
  if (d) {
    (void)d->Words();
    (void)d->OfKind("station");
    Cut(*d, text);
    for (const std::string& w : d->Words()) {
      if (const lang::Entry* e = d->Lookup(w)) (void)lang::Price(*e);
    }
  } else if (const lang::Dictionary* g = GameDictionary()) {
    Cut(*g, text);
  }
  return 0;
}
