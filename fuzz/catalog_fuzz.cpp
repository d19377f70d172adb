// The catalogue is read from "skills.json" and "items.json". Input: the
// skills JSON, a NUL byte, the items JSON (no NUL: items are "[]").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "progress/catalog.hpp"

using namespace ekiroam;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t nul = in.find('\0');
  const std::string_view skills = in.substr(0, nul);
  const std::string_view items = nul == std::string_view::npos ? "[]" : in.substr(nul + 1);
  auto c = progress::LoadCatalog(skills, items);
  if (!c) return 0;
  for (const auto& s : c->Skills) (void)c->Skill(s.ID);
  for (const auto& it : c->Items) (void)c->Item(it.ID);
  (void)c->Purchasable();
  (void)c->ThirdCost();
  return 0;
}
