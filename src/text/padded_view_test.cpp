#include "text/padded_view.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace formtext {
namespace {

// A padded copy shows its text alone, and kPadding zero bytes follow it;
// an empty view has its padding too.
TEST(PaddedViewTest, ACopyShowsItsTextWithItsPaddingAfterIt) {
  for (const std::string_view text :
       {std::string_view(), std::string_view("ch 0 0 0 0 \"[]"), std::string_view("a\0b", 3)}) {
    const PaddedText copy(text);
    const PaddedView view = copy;
    EXPECT_EQ(view.text(), text);
    EXPECT_EQ(view.size(), text.size());
    for (std::size_t i = 0; i < PaddedView::kPadding; ++i)
      EXPECT_EQ(view.data()[text.size() + i], 0);
  }
  const PaddedView none;
  EXPECT_TRUE(none.empty());
  for (std::size_t i = 0; i < PaddedView::kPadding; ++i) EXPECT_EQ(none.data()[i], 0);
}

}  // namespace
}  // namespace formtext
