// The order in which the catalogue's checks run: both files are read before
// anything is checked, every skill is checked before any requirement, and
// the requirements before any item; within one element the checks run in a
// fixed order too.
#include <gtest/gtest.h>

#include <string>

#include "progress/catalog.hpp"
#include "testutil.hpp"

namespace ekiroam::progress {
namespace {

std::string skills(const std::string& list) { return R"({"skills": [)" + list + "]}"; }
std::string items(const std::string& list) { return R"({"items": [)" + list + "]}"; }

const std::string kNames = R"("name": {"sv": "X", "en": "X"})";
const std::string kSkill = R"({"id": "a", "cost": 1, )" + kNames + "}";
const std::string kItem = R"({"id": "i", "slot": "bag", )" + kNames + "}";

TEST(CatalogOrderTest, FirstFaultInCheckOrderWins) {
  const std::string badReq = R"({"id": "a", "cost": 1, "requires": ["zzz"], )" + kNames + "}";
  struct {
    const char* what;
    std::string skills, items, want;
  } cases[] = {
      {"items.json is read before any skill is checked", skills(R"({"id": "", "cost": 0})"), "{",
       "items.json: "},
      {"every skill before any requirement", skills(badReq + R"(, {"id": "b", "cost": 0, )" + kNames + "}"),
       items(kItem), "skill \"b\": saknar id/cost/namn"},
      {"requirements before items", skills(badReq), items(R"({"id": "i", "slot": "hand", )" + kNames + "}"),
       "skill \"a\" kräver okänd skill \"zzz\""},
      {"requirements in file order, then the skill's list order",
       skills(R"({"id": "a", "cost": 1, "requires": ["q", "r"], )" + kNames +
              R"(}, {"id": "b", "cost": 1, "requires": ["p"], )" + kNames + "}"),
       items(kItem), "skill \"a\" kräver okänd skill \"q\""},
      {"a missing name before a duplicate",
       skills(kSkill + R"(, {"id": "a", "cost": 1, "name": {"sv": "X"}})"), items(kItem),
       "skill \"a\": saknar id/cost/namn"},
      {"a duplicate before its effect",
       skills(kSkill + R"(, {"id": "a", "cost": 1, "effect": {"stats": {"jump": 2}}, )" + kNames + "}"),
       items(kItem), "skill \"a\": dubblett"},
      {"an item's missing name before a duplicate", skills(kSkill),
       items(kItem + R"(, {"id": "i", "slot": "hand"})"), "item \"i\": saknar id/namn"},
      {"an item's duplicate before its slot", skills(kSkill),
       items(kItem + R"(, {"id": "i", "slot": "hand", )" + kNames + "}"), "item \"i\": dubblett"},
      {"the slot before the price", skills(kSkill),
       items(R"({"id": "i", "slot": "hand", "price": -5, )" + kNames + "}"),
       "item \"i\": okänd slot \"hand\""},
      {"the price before the effect", skills(kSkill),
       items(R"({"id": "i", "slot": "bag", "price": -5, "effect": {"stats": {"jump": 2}}, )" + kNames + "}"),
       "item \"i\": pris/tint"},
      {"an item's effect", skills(kSkill),
       items(R"({"id": "i", "slot": "bag", "effect": {"stats": {"speed": 1000000}}, )" + kNames + "}"),
       "item \"i\": stat speed=1e+06 utanför 0..3"},
      {"items in file order", skills(kSkill),
       items(R"({"id": "j", "slot": "hand", )" + kNames + "}, " + R"({"id": "", "slot": "bag"})"),
       "item \"j\": okänd slot \"hand\""},
  };
  for (const auto& c : cases) {
    auto r = LoadCatalog(c.skills, c.items);
    ASSERT_FALSE(r.has_value()) << c.what;
    if (c.want.back() == ' ') {
      EXPECT_EQ(r.error().Message().rfind(c.want, 0), 0u) << c.what << ": " << r.error().Message();
    } else {
      EXPECT_EQ(r.error().Message(), c.want) << c.what;
    }
  }
}

}  // namespace
}  // namespace ekiroam::progress
