// The glyphs a click can flip and the selection marker, as code page 932
// bytes: the one table that the toggle, the form test and the explanation
// all read.
#ifndef FORMTEXT_TEXT_GLYPHS_H_
#define FORMTEXT_TEXT_GLYPHS_H_

#include "text/room.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "text/byte_classes.h"

namespace formtext {

// Written after the ○ of a selected radio button.
inline constexpr std::string_view kSelectedMarker = "\x5E\x6F\x81\x9C";  // ^o●

// The bytes and the characters of the marker: removing it takes both away.
inline constexpr std::size_t kMarkerBytes = kSelectedMarker.size();
inline constexpr std::size_t kMarkerCharacters = [] {
  std::size_t n = 0;
  for (std::size_t p = 0; p < kSelectedMarker.size(); ++n) p += charLengthAt(kSelectedMarker, p);
  return n;
}();

// A selected radio button: ○ and its marker, what a click makes of a radio.
inline constexpr std::string_view kRadioSelected = "\x81\x9B\x5E\x6F\x81\x9C";

struct Glyph {
  std::string_view bytes;    // two bytes, led by 0x81
  std::string_view flipped;  // what a click on it writes
  bool makesForm;            // an item holding it is laid out
};

// ● alone is a radio glyph the click can hit, but it does not make an item
// a form: only ○, ◯, □ and ■ do.
inline constexpr std::array<Glyph, 5> kGlyphs = {{
    {"\x81\x9B", kRadioSelected, true},   // ○
    {"\x81\xFC", kRadioSelected, true},   // ◯
    {"\x81\x9C", kRadioSelected, false},  // ●
    {"\x81\xA0", "\x81\xA1", true},       // □ → ■
    {"\x81\xA1", "\x81\xA0", true},       // ■ → □
}};

// Every glyph is led by this byte; the block scanner relies on it.
inline constexpr char kGlyphLead = '\x81';

// The bytes of every glyph.
inline constexpr std::size_t kGlyphBytes = 2;
static_assert(
    [] {
      for (const Glyph& glyph : kGlyphs) {
        if (glyph.bytes.size() != kGlyphBytes || glyph.bytes[0] != kGlyphLead) return false;
      }
      return true;
    }(),
    "every glyph is two bytes led by kGlyphLead");

// The glyph whose second byte is trail, or null.
constexpr const Glyph* glyphWithTrail(char trail) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.bytes[1] == trail) return &glyph;
  }
  return nullptr;
}

// The glyph that the two bytes are, or null.
constexpr const Glyph* glyphOf(std::string_view character) {
  if (character.size() != 2 || character[0] != kGlyphLead) return nullptr;
  return glyphWithTrail(character[1]);
}

}  // namespace formtext

#endif  // FORMTEXT_TEXT_GLYPHS_H_
