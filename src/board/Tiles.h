#pragma once
// The letter and number tiles, and the keys that speak like them: one table, read by the tile
// board, the keyboard and the tests.

#include "toolkit/Units.h"

#include <array>
#include <optional>

struct Tile {
  const char* name;     // objectName
  const char* caption;  // what the tile shows
  int left, top;        // twips
  tk::BgrColor colour;
  int slot;             // the sound slot it speaks from
  const char* text;     // what the large display shows
};

namespace tilecolour {
inline constexpr tk::BgrColor green = 0x0000FF00;
inline constexpr tk::BgrColor yellow = 0x0000FFFF;
inline constexpr tk::BgrColor cyan = 0x00FFFF00;
inline constexpr tk::BgrColor red = 0x000000FF;
inline constexpr tk::BgrColor magenta = 0x00FF00FF;
}  // namespace tilecolour

inline constexpr int tileCount = 36;
inline constexpr int tileSize = 615;  // twips, square

// Four rows, 840 twips apart within a row. The colours cycle green, yellow, cyan, red,
// magenta, except "9", which is yellow.
inline constexpr std::array<Tile, tileCount> tileTable = [] {
  using namespace tilecolour;
  return std::array<Tile, tileCount>{{
      {"A", "A", 1080, 1560, green, 1, "A a"},
      {"B", "B", 1920, 1560, yellow, 2, "B b"},
      {"C", "C", 2760, 1560, cyan, 3, "C c"},
      {"D", "D", 3600, 1560, red, 4, "D d"},
      {"E", "E", 4440, 1560, magenta, 5, "E e"},
      {"F", "F", 5280, 1560, green, 6, "F f"},
      {"G", "G", 6120, 1560, yellow, 7, "G g"},
      {"H", "H", 6960, 1560, cyan, 8, "H h"},
      {"I", "I", 7800, 1560, red, 9, "I i"},
      {"J", "J", 1080, 2400, magenta, 10, "J j"},
      {"K", "K", 1920, 2400, green, 11, "K k"},
      {"L", "L", 2760, 2400, yellow, 12, "L l"},
      {"M", "M", 3600, 2400, cyan, 13, "M m"},
      {"N", "N", 4440, 2400, red, 14, "N n"},
      {"O", "O", 5280, 2400, magenta, 15, "O o"},
      {"P", "P", 6120, 2400, green, 16, "P p"},
      {"Q", "Q", 6960, 2400, yellow, 17, "Q q"},
      {"R", "R", 7800, 2400, cyan, 18, "R r"},
      {"S", "S", 1560, 3240, red, 19, "S s"},
      {"T", "T", 2400, 3240, magenta, 20, "T t"},
      {"U", "U", 3240, 3240, green, 21, "U u"},
      {"V", "V", 4080, 3240, yellow, 22, "V v"},
      {"W", "W", 4920, 3240, cyan, 23, "W w"},
      {"X", "X", 5760, 3240, red, 24, "X x"},
      {"Y", "Y", 6600, 3240, magenta, 25, "Y y"},
      {"Z", "Z", 7440, 3240, green, 26, "Z z"},
      {"C1", "1", 720, 4080, yellow, 31, "1"},
      {"C2", "2", 1560, 4080, cyan, 32, "2"},
      {"C3", "3", 2400, 4080, red, 33, "3"},
      {"C4", "4", 3240, 4080, magenta, 34, "4"},
      {"C5", "5", 4080, 4080, green, 35, "5"},
      {"C6", "6", 4920, 4080, yellow, 36, "6"},
      {"C7", "7", 5760, 4080, cyan, 37, "7"},
      {"C8", "8", 6600, 4080, red, 38, "8"},
      {"C9", "9", 7440, 4080, yellow, 39, "9"},
      {"C10", "10", 8280, 4080, green, 30, "10"},
  }};
}();

// A key that speaks: the sound slot and the display's text.
struct KeySound {
  int slot;
  const char* text;
};

// The key "0" has a sound of its own; the tile "10" has no key.
inline constexpr KeySound zeroKey{40, "0"};

// The symbols on the digit keys 1 to 9 of a US layout, shifted.
inline constexpr char16_t shiftedDigits[] = u"!@#$%^&*(";

// What the character `c` says: a letter in either case speaks like its tile, a digit or its
// shifted symbol like the digit's tile, "0" its own sound; anything else says nothing.
constexpr std::optional<KeySound> keySound(char16_t c) {
  if (c == u'0') return zeroKey;
  for (const Tile& tile : tileTable) {
    const char16_t shown = char16_t(tile.caption[0]);
    if (tile.caption[1] != 0) continue;  // "10"
    if (c == shown) return KeySound{tile.slot, tile.text};
    if (shown >= u'A' && shown <= u'Z' && c == shown - u'A' + u'a') return KeySound{tile.slot, tile.text};
    if (shown >= u'1' && shown <= u'9' && c == shiftedDigits[shown - u'1']) return KeySound{tile.slot, tile.text};
  }
  return std::nullopt;
}
