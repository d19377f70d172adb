// UTF-8 decoding and encoding, and the Japanese scripts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace ekiroam::core {

inline constexpr char32_t kRuneError = 0xFFFD;

// Decodes the code point starting at byte i: (code point, byte length).
// An invalid or truncated sequence decodes as (U+FFFD, 1); past the end (U+FFFD, 0).
std::pair<char32_t, size_t> DecodeRune(std::string_view s, size_t i);
std::u32string DecodeUTF8(std::string_view s);
std::string EncodeRune(char32_t cp);
std::string EncodeUTF8(std::u32string_view s);
// Number of code points (invalid bytes count one each).
size_t RuneCount(std::string_view s);
bool ValidUTF8(std::string_view s);
// s as one line of valid UTF-8 for a message: each byte that is not part of
// valid UTF-8 becomes \xNN, control characters become \n, \r, \t or \xNN
// (C1 controls \u0080 to \u009F); everything else is kept as it is.
std::string EscapeLine(std::string_view s);

// ASCII letters folded to lower case; every other byte as it is.
char AsciiLower(char c);
std::string AsciiLower(std::string_view s);
// a and b are the same text but for the case of ASCII letters.
bool EqualFold(std::string_view a, std::string_view b);

bool IsHan(char32_t cp);
bool IsHiragana(char32_t cp);
bool IsKatakana(char32_t cp);
// Hiragana or Katakana, including the prolonged sound mark ー.
bool IsKana(char32_t cp);
// Han, Hiragana or Katakana (ー included).
bool IsJapanese(char32_t cp);

}  // namespace ekiroam::core
