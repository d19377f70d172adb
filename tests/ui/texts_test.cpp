// The UI texts of both languages: every key the game uses has a text in
// each, and a key's format verbs and placeholders agree between them, so a
// translation can never feed a number into a %s or drop an argument.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.hpp"
#include "core/json.hpp"
#include "testutil.hpp"

namespace ekiroam::ui {
namespace {

std::map<std::string, std::string> loadTexts(const std::string& code) {
  std::map<std::string, std::string> texts;
  auto bytes = core::ReadWholeFile(std::string(EKIROAM_SOURCE_DIR) + "/resources/text/" + code + ".json");
  EXPECT_TRUE(bytes.has_value()) << code;
  if (!bytes) return texts;
  auto st = core::json::Unmarshal(*bytes, texts);
  EXPECT_TRUE(st.has_value()) << code << ": " << (st ? "" : st.error().Message());
  return texts;
}

// The keys the code looks up with a literal: T("...") or TN("...").
std::set<std::string> keysInCode() {
  std::set<std::string> keys;
  std::regex call(R"re(\bTN?\("([a-z0-9_.]+)"[,)])re");
  for (const char* lib : {"ui", "game", "scenes", "play"}) {
    std::string dir = std::string(EKIROAM_SOURCE_DIR) + "/src/" + lib;
    auto names = core::ListDir(dir, "*.cpp");
    EXPECT_TRUE(names.has_value()) << dir;
    for (const auto& n : names.value_or(std::vector<std::string>{})) {
      auto text = core::ReadWholeFile(dir + "/" + n);
      if (!text) continue;
      for (auto it = std::sregex_iterator(text->begin(), text->end(), call); it != std::sregex_iterator();
           ++it)
        keys.insert((*it)[1]);
    }
  }
  return keys;
}

std::set<std::string> keysOfList() {
  std::set<std::string> keys;
  std::ifstream in(std::string(EKIROAM_SOURCE_DIR) + "/tests/ui/ui_keys.txt");
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') keys.insert(line);
  return keys;
}

// The format verbs of a text in order (%% is no verb), and its {placeholders}.
std::vector<std::string> verbs(const std::string& s) {
  std::vector<std::string> out;
  std::regex verb(R"(%[-+ #0]*[0-9]*(\.[0-9]*)?[a-zA-Z%])");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), verb); it != std::sregex_iterator(); ++it)
    if (it->str() != "%%") out.push_back(it->str());
  std::regex holder(R"(\{[a-z_]+\})");
  std::set<std::string> holders;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), holder); it != std::sregex_iterator(); ++it)
    holders.insert(it->str());
  out.insert(out.end(), holders.begin(), holders.end());
  return out;
}

TEST(TextsTest, EveryUsedKeyHasATextInBothLanguages) {
  auto sv = loadTexts("sv");
  auto en = loadTexts("en");
  std::set<std::string> keys = keysOfList();
  ASSERT_GT(keys.size(), 100u);
  for (const auto& k : keysInCode()) keys.insert(k);
  for (const auto& k : keys) {
    EXPECT_TRUE(sv.contains(k)) << "sv.json lacks " << k;
    EXPECT_TRUE(en.contains(k)) << "en.json lacks " << k;
  }
}

TEST(TextsTest, FormatsAgreeBetweenLanguages) {
  auto sv = loadTexts("sv");
  auto en = loadTexts("en");
  for (const auto& [k, text] : sv) {
    if (!en.contains(k)) {
      ADD_FAILURE() << "en.json lacks " << k << " that sv.json has";
      continue;
    }
    EXPECT_EQ(verbs(text), verbs(en[k])) << k << ": \"" << text << "\" vs \"" << en[k] << "\"";
  }
  for (const auto& [k, text] : en)
    EXPECT_TRUE(sv.contains(k)) << "sv.json lacks " << k << " that en.json has";
}

}  // namespace
}  // namespace ekiroam::ui
