// The text items with glyphs drawn to scale on their x axis: each character
// in its box at its left x, glyphs highlighted, the hit glyph in another
// colour, the click as a vertical line, the x values on an axis.
#ifndef FORMTEXT_EXPLAIN_SVG_H_
#define FORMTEXT_EXPLAIN_SVG_H_

#include "explain/room.h"

#include <string>

#include "explain/explain.h"

namespace formtext {

// A standalone SVG document (UTF-8).
std::string explanationSvg(const Explanation& explanation);

}  // namespace formtext

#endif  // FORMTEXT_EXPLAIN_SVG_H_
