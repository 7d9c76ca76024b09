// What the tests hold every picture to: valid UTF-8, and well-formed XML
// (elements nested and closed, attributes quoted, every "&" an entity, no
// control character), by a small reader of their own.
#ifndef FORMTEXT_TESTS_XML_CHECK_H_
#define FORMTEXT_TESTS_XML_CHECK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace formtext_test {

// Where text stops being UTF-8 (a byte offset), or npos where it all is.
inline std::size_t badUtf8At(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xE3 >> 4 is 14, so three bytes. A
    // continuation byte (0x80 to 0xBF) matches no case and gives 0, so it cannot start a
    // character.
    const std::size_t n = b < 0x80         ? 1
                          : (b >> 5) == 6  ? 2
                          : (b >> 4) == 14 ? 3
                          : (b >> 3) == 30 ? 4
                                           : 0;
    // 0xC0 and 0xC1 could only spell values below 0x80, which take one byte. The size test catches
    // a sequence cut off by the end, and keeps text[i + k] below in range.
    if (n == 0 || (n == 2 && b < 0xC2) || i + n > text.size()) return i;
    for (std::size_t k = 1; k < n; ++k) {
      // The offset given is that of the lead byte, not of the byte that broke the sequence.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return i;
    }
    i += n;
  }
  return std::string_view::npos;
}

// Why text is no well-formed XML document, or empty where it is one.
inline std::string xmlProblem(std::string_view text) {
  // Names of the elements still open, innermost last, as views into text.
  std::vector<std::string_view> open;
  // Stays set once the root is closed, so that a second element at the top level is noticed.
  bool root = false;
  auto entityAt = [&](std::size_t at) {
    const std::size_t end = text.find(';', at);
    // For "&quot;" the distance is 5 and the name "quot"; a ";" more than 10 bytes on does not
    // count as the end of this entity.
    if (end == std::string_view::npos || end - at > 10) return false;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" ||
           (name.size() > 1 && name[0] == '#');
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
      return "a control byte at " + std::to_string(i);
    if (c == '&') {
      if (!entityAt(i)) return "a bare & at " + std::to_string(i);
      // Only the "&" is stepped over; the rest of the entity passes through the loop as plain
      // text.
      ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    if (text.substr(i).starts_with("<?")) {
      const std::size_t end = text.find("?>", i);
      if (end == std::string_view::npos) return "an open declaration";
      i = end + 2;
      continue;
    }
    if (text.substr(i).starts_with("<!--")) {
      const std::size_t end = text.find("-->", i);
      if (end == std::string_view::npos) return "an open comment";
      i = end + 3;
      continue;
    }
    const bool closing = i + 1 < text.size() && text[i + 1] == '/';
    std::size_t p = i + (closing ? 2 : 1);
    const std::size_t nameStart = p;
    while (p < text.size() && text[p] != ' ' && text[p] != '>' && text[p] != '/' && text[p] != '\n')
      ++p;
    const std::string_view name = text.substr(nameStart, p - nameStart);
    if (name.empty()) return "a tag without a name at " + std::to_string(i);
    // Attributes: name="value", the value without < and with entities only.
    bool selfClosing = false;
    for (;;) {
      while (p < text.size() && (text[p] == ' ' || text[p] == '\n' || text[p] == '\t')) ++p;
      if (p >= text.size()) return "an open tag";
      if (text[p] == '>') break;
      if (text.substr(p).starts_with("/>")) {
        selfClosing = true;
        // Leaves p on the ">", as the other way out of the loop does, so that i = p + 1 below fits
        // both.
        ++p;
        break;
      }
      const std::size_t eq = text.find('=', p);
      if (eq == std::string_view::npos || eq + 1 >= text.size() ||
          (text[eq + 1] != '"' && text[eq + 1] != '\''))
        return "an attribute without a quoted value at " + std::to_string(p);
      // The value ends at the quote character that opened it, so the other kind may stand inside.
      const std::size_t end = text.find(text[eq + 1], eq + 2);
      if (end == std::string_view::npos) return "an open attribute value";
      for (std::size_t k = eq + 2; k < end; ++k) {
        if (text[k] == '<') return "a < in an attribute at " + std::to_string(k);
        if (text[k] == '&' && !entityAt(k))
          return "a bare & in an attribute at " + std::to_string(k);
      }
      p = end + 1;
    }
    if (closing) {
      // Only the innermost open element may close: "<a><b></a>" fails at "</a>", since b is on
      // top.
      if (open.empty() || open.back() != name) return "</" + std::string(name) + "> closes nothing";
      open.pop_back();
    } else if (!selfClosing) {
      if (open.empty() && root) return "a second root element";
      open.push_back(name);
      root = true;
    } else if (open.empty()) {
      if (root) return "a second root element";
      root = true;
    }
    i = p + 1;
  }
  if (!open.empty()) return "<" + std::string(open.back()) + "> is never closed";
  // Reached by empty text too, which is therefore a problem and not a valid document.
  if (!root) return "no element";
  return {};
}

}  // namespace formtext_test

#endif  // FORMTEXT_TESTS_XML_CHECK_H_
