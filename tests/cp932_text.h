// Code page 932 text shown as UTF-8, for tests that hold the tool's bytes
// against readable documents (the README, the guides). The tool itself
// never converts text.
#ifndef FORMTEXT_TESTS_CP932_TEXT_H_
#define FORMTEXT_TESTS_CP932_TEXT_H_

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "text/text_bytes.h"

namespace formtext {

inline std::string cp932ToUtf8(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += charLengthAt(bytes, i)) {
    EXPECT_TRUE(appendCp932AsUtf8(bytes.substr(i, charLengthAt(bytes, i)), out))
        << "not code page 932 at byte " << i;
  }
  return out;
}

}  // namespace formtext

#endif  // FORMTEXT_TESTS_CP932_TEXT_H_
