#include "text/padded_view.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// The promise holds from kPadding bytes past the text on, and never
// changes what the view shows of the text.
TEST(PaddedViewTest, PaddedFromKPaddingBytesPastTheText) {
  const std::string bytes(200, 'x');
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{100}}) {
    const std::string_view text(bytes.data(), size);
    const struct {
      std::size_t readable;
      bool padded;
    } table[] = {{0, false},
                 {size, false},
                 {size + PaddedView::kPadding - 1, false},
                 {size + PaddedView::kPadding, true},
                 {bytes.size(), true}};
    for (const auto& row : table) {
      const PaddedView view(text, row.readable);
      EXPECT_EQ(view.padded(), row.padded) << size << " " << row.readable;
      EXPECT_EQ(view.size(), size);
      EXPECT_EQ(view.text().data(), text.data());
      EXPECT_EQ(view.text().size(), size);
    }
    const PaddedView plain = text;
    EXPECT_FALSE(plain.padded());
    EXPECT_EQ(plain.size(), size);
  }
}

}  // namespace
}  // namespace formtext
