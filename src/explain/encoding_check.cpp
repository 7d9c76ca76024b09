#include "explain/encoding_check.h"

#include "text/byte_classes.h"

namespace formtext {

namespace {

// A single-byte character of code page 932: ASCII and half-width katakana.
bool isSingle(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

bool isTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

void EncodingCheck::take(std::string_view bytes) {
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (seen_ < 3) {
      head_[seen_] = b;
      if (seen_ == 2) bom_ = head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF;
    }
    if (b == 0) {
      nul_ = true;
      if (seen_ < kHead) ++(seen_ % 2 == 0 ? evenNuls_ : oddNuls_);
    }
    if (b == '\r') cr_ = true;
    ++seen_;
    // UTF-8
    if (pending_ > 0) {
      if ((b & 0xC0) == 0x80) {
        --pending_;
      } else {
        utf8Valid_ = false;
        pending_ = 0;
      }
    } else if (b >= 0x80) {
      utf8Wide_ = true;
      if (b >= 0xC2 && b <= 0xDF) {
        pending_ = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        pending_ = 2;
      } else if (b >= 0xF0 && b <= 0xF4) {
        pending_ = 3;
      } else {
        utf8Valid_ = false;
      }
    }
    // Code page 932
    bool bad = false;
    if (lead_) {
      lead_ = false;
      bad = !isTrail(b);
    } else if (isLeadByte(c)) {
      lead_ = true;
    } else {
      bad = !isSingle(b);
    }
    if (bad && badLine_ == 0) badLine_ = line_;
    if (b == '\n') ++line_;
  }
}

bool EncodingCheck::looksUtf16() const {
  const bool mark = seen_ >= 2 && ((head_[0] == 0xFF && head_[1] == 0xFE) ||
                                   (head_[0] == 0xFE && head_[1] == 0xFF));
  const std::size_t pairs = (seen_ < kHead ? seen_ : kHead) / 2;
  // ASCII as UTF-16 has its NULs at one parity, and next to none at the
  // other; a binary file has them at both.
  auto one = [pairs](std::size_t these, std::size_t others) {
    return 2 * these >= pairs && 8 * others <= pairs;
  };
  return mark || (pairs >= 2 && (one(evenNuls_, oddNuls_) || one(oddNuls_, evenNuls_)));
}

}  // namespace formtext
