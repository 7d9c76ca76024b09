// Whether an exchange file is what the host writes: code page 932 text with
// LF or CR LF line ends. An editor may have saved it as UTF-8 (with or
// without a byte-order mark) or UTF-16, or with CR alone; or it may be no
// text at all.
#ifndef FORMTEXT_EXPLAIN_ENCODING_CHECK_H_
#define FORMTEXT_EXPLAIN_ENCODING_CHECK_H_

#include "explain/room.h"

#include <cstddef>
#include <string_view>

namespace formtext {

class EncodingCheck {
 public:
  // Feeds the next bytes of the file, in order, in pieces of any size.
  void take(std::string_view bytes);

  // It starts with EF BB BF.
  bool utf8Bom() const { return bom_; }
  // It is valid UTF-8 and holds characters beyond ASCII.
  bool looksUtf8() const { return utf8Valid_ && utf8Wide_ && pending_ == 0; }
  // The first line (from 1) with bytes that are no code page 932
  // character; 0 when there is none.
  std::size_t firstBadLine() const { return badLine_; }
  // It starts with a UTF-16 byte-order mark (either order), or its first
  // bytes have NULs at one parity, as UTF-16 text of ASCII has.
  bool looksUtf16() const;
  // It holds a NUL byte, and looks like no UTF-16: no text.
  bool binary() const { return nul_ && !looksUtf16(); }
  // Nothing at all.
  bool empty() const { return seen_ == 0; }
  // Its lines end with CR alone: CRs, and no LF.
  bool crOnly() const { return cr_ && line_ == 1; }
  // Any of the above: a file the drawing program did not write.
  bool notTheHosts() const {
    return utf8Bom() || looksUtf8() || looksUtf16() || binary() || empty() || crOnly();
  }

 private:
  std::size_t seen_ = 0;
  bool bom_ = false;
  unsigned char head_[3] = {};
  // UTF-8: continuation bytes still expected.
  int pending_ = 0;
  bool utf8Valid_ = true;
  bool utf8Wide_ = false;
  // Code page 932: a lead byte waits for its trail.
  bool lead_ = false;
  std::size_t line_ = 1;
  std::size_t badLine_ = 0;
  bool nul_ = false;
  bool cr_ = false;
  // NUL bytes among the first kHead, at even and at odd offsets.
  static constexpr std::size_t kHead = 64;
  std::size_t evenNuls_ = 0, oddNuls_ = 0;
};

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_ENCODING_CHECK_H_
