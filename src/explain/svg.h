// The form items drawn to scale on their x axis: each character in its box
// at its left x, glyphs highlighted with the zone where a click flips them,
// the hit glyph in another colour, the click as a vertical line, the x
// values on an axis.
#ifndef FORMTEXT_EXPLAIN_SVG_H_
#define FORMTEXT_EXPLAIN_SVG_H_

#include "explain/room.h"

#include <string>

#include "explain/explain.h"

namespace formtext {

// A standalone SVG document (UTF-8). Its size is bounded whatever the
// items: a long item shows the characters the explanation shows, and the
// axis has a bounded number of ticks for any range.
std::string explanationSvg(const Picture& picture, Language language);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_SVG_H_
