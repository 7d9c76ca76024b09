#include "explain/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace formtext {

namespace {

constexpr double kPlotWidth = 960;  // pixels for the x range
constexpr double kLeft = 110;       // the row labels' width
constexpr double kRowHeight = 56;
constexpr double kTop = 48;

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double x) {
    if (!std::isfinite(x)) return;
    low = std::min(low, x);
    high = std::max(high, x);
  }
  bool empty() const { return !(low <= high); }
};

// A step of 1, 2 or 5 times a power of ten giving about ten ticks; 0 where
// the span gives none (not finite, or too small for a double).
double tickStep(double span) {
  const double raw = span / 10;
  if (!std::isfinite(raw) || raw <= 0) return 0;
  const double power = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// A tick's label: k times the step, written with the step's decimals
// (18.4, never 18.400000000000002); the shortest form where that would be
// long.
std::string tickLabel(double t, double step) {
  const double value = std::round(t / step) * step + 0.0;
  const int decimals = static_cast<int>(std::max(0.0, -std::floor(std::log10(step) + 1e-9)));
  if (std::fabs(value) >= 1e15 || decimals > 15) return formatNumber(value);
  char buf[64];
  const auto result =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buf, result.ptr) : formatNumber(value);
}

// The cells that set the scale: the start of each item and those around its
// hit. The end of a long item may lie far away; it is drawn only when it
// falls within that range.
bool setsScale(const PictureRow& row, const ShownCell& cell, bool gaps) {
  if (!gaps) return true;
  if (cell.index < 30) return true;
  return row.hit != kNoCell && cell.index + 5 >= row.hit && cell.index <= row.hit + 5;
}

bool hasGaps(const PictureRow& row) { return row.cells.size() < row.total; }

std::string px(double v) { return formatNumber(std::round(v * 10) / 10); }

// The x range a set of rows draws: their starts, and the cells around a hit.
Range rangeOf(const PictureRow* begin, const PictureRow* end) {
  Range range;
  for (const PictureRow* row = begin; row != end; ++row) {
    const bool gaps = hasGaps(*row);
    for (const ShownCell& cell : row->cells) {
      if (!setsScale(*row, cell, gaps)) continue;
      range.take(cell.leftX);
      range.take(cell.leftX + cell.width);
    }
  }
  return range;
}

// Text of a 13-pixel font cut into lines of at most width pixels, at
// character boundaries (a blank preferred), at most lines of them; the last
// ends with "…" where text goes on.
std::vector<std::string> wrapped(std::string_view text, double width, std::size_t lines) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size() && out.size() < lines) {
    double used = 0;
    std::size_t p = start, blank = std::string_view::npos;
    while (p < text.size()) {
      const auto lead = static_cast<unsigned char>(text[p]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const double w = lead < 0x80 ? 7.5 : 13.5;
      if (used + w > width) break;
      if (text[p] == ' ') blank = p;
      used += w;
      p = std::min(text.size(), p + length);
    }
    if (p < text.size() && blank != std::string_view::npos && blank > start) p = blank + 1;
    out.emplace_back(text.substr(start, p - start));
    start = p;
  }
  if (start < text.size() && !out.empty()) {
    out.back() = utf8Shortened(out.back(), out.back().size() > 3 ? out.back().size() - 3 : 0);
    if (!out.back().ends_with("\u2026")) out.back() += "\u2026";
  }
  return out;
}

}  // namespace

std::string explanationSvg(const Picture& picture, Language language) {
  const Messages& words = messagesFor(language);
  const bool showClick = !picture.ownScales && picture.clickX && std::isfinite(*picture.clickX);
  // The scale of a set of rows, padded a little on each side.
  struct Scale {
    double low = 0, high = 1, factor = 1;
    double X(double x) const { return kLeft + (x - low) * factor; }
    bool inside(double x) const { return std::isfinite(x) && x >= low && x <= high; }
  };
  auto scaleOf = [&](Range range) {
    if (range.empty()) range = {0, 1};
    if (!(range.high - range.low > 0) || !std::isfinite(range.high - range.low)) {
      range.high = range.low + 1;
    }
    const double pad = (range.high - range.low) * 0.03;
    Scale scale{range.low - pad, range.high + pad, 0};
    scale.factor = kPlotWidth / (scale.high - scale.low);
    return scale;
  };
  Range all = rangeOf(picture.rows.data(), picture.rows.data() + picture.rows.size());
  if (showClick) all.take(*picture.clickX);
  const Scale common = scaleOf(all);

  const double axisY = kTop + kRowHeight * static_cast<double>(picture.rows.size()) + 8;
  const double height = axisY + 50 + (picture.formsLeftOut > 0 ? 20 : 0);
  const double width = kLeft + kPlotWidth + 30;
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + "\" height=\"" +
         px(height) + "\" viewBox=\"0 0 " + px(width) + " " + px(height) +
         "\" font-family=\"sans-serif\">\n";
  svg +=
      "<style>.cell{fill:#ffffff;fill-opacity:0.8;stroke:#8a8a8a}"
      ".glyph{fill:#fff1a8;fill-opacity:0.85;stroke:#b08a00}"
      ".hit{fill:#ff9248;fill-opacity:0.85;stroke:#b03a00}.zone{fill:#9ecbff;fill-opacity:0.45}"
      ".zone.other{fill:#3b7dd8;fill-opacity:0.45}.zone.hit{fill:#ff9248;fill-opacity:0.55}.char{"
      "font-size:15px;text-anchor:middle}"
      ".row{font-size:13px;fill:#333}.tick{font-size:11px;fill:#333;text-anchor:middle}"
      ".click{stroke:#d0021b;stroke-width:2;stroke-dasharray:6 4}"
      ".becomes{paint-order:stroke;stroke:#fafafa;stroke-width:4px}"
      ".problem{stroke:#d0021b;stroke-width:2}.row.problem{fill:#d0021b;stroke:none}</style>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fafafa\"/>\n";
  const std::string title = !picture.title.empty() ? picture.title
                            : showClick ? fill(words.svgTitle, {formatNumber(*picture.clickX)})
                                        : std::string(words.svgNoClick);
  svg += "<text x=\"" + px(kLeft) + "\" y=\"24\" font-size=\"15\">" + escaped(title) + "</text>\n";
  // A failed run says so, in red, under the title: the picture shows only
  // what the run had read.
  if (!picture.failure.empty()) {
    svg += "<text class=\"failed\" x=\"" + px(kLeft) +
           "\" y=\"44\" font-size=\"14\" fill=\"#d0021b\">" + escaped(picture.failure) +
           "</text>\n";
  }

  // The click first, so that the boxes and their labels stand over it; it
  // shows through the boxes, not over their text.
  if (showClick && common.inside(*picture.clickX)) {
    const double x = common.X(*picture.clickX);
    svg += "<line class=\"click\" x1=\"" + px(x) + "\" y1=\"" + px(kTop - 10) + "\" x2=\"" + px(x) +
           "\" y2=\"" + px(axisY) + "\" data-x=\"" + formatNumber(*picture.clickX) + "\"/>\n";
  }

  for (std::size_t r = 0; r < picture.rows.size(); ++r) {
    const PictureRow& row = picture.rows[r];
    const double y = kTop + kRowHeight * static_cast<double>(r);
    const Scale scale = picture.ownScales ? scaleOf(rangeOf(&row, &row + 1)) : common;
    svg += "<text class=\"row" + std::string(row.problem ? " problem" : "") + "\" x=\"8\" y=\"" +
           px(y + 24) + "\">" + escaped(fill(words.svgLine, {std::to_string(row.line)})) +
           "</text>\n";
    if (row.cells.empty() && !row.note.empty()) {
      const std::vector<std::string> lines = wrapped(row.note, kPlotWidth, 3);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        svg += "<text class=\"row problem\" x=\"" + px(kLeft) + "\" y=\"" +
               px(y + 16 + 16 * static_cast<double>(k)) + "\">" + escaped(lines[k]) + "</text>\n";
      }
    }
    std::size_t notDrawn = row.total;
    std::size_t zones = 0;  // of the row, so that zones side by side alternate
    for (const ShownCell& cell : row.cells) {
      if (!scale.inside(cell.leftX)) continue;
      --notDrawn;
      const bool hit = cell.index == row.hit;
      const double x0 = scale.X(cell.leftX);
      const double w = std::max(1.0, std::min(cell.width * scale.factor, kLeft + kPlotWidth - x0));
      if (cell.glyph && cell.zoneEnd > cell.leftX) {
        // The click zone: right of the left edge, up to the least left
        // edge of the glyphs after it; the last one's runs off the right.
        const double x1 = scale.X(std::min(cell.zoneEnd, scale.high));
        svg += "<rect class=\"zone" +
               std::string(hit           ? " hit"
                           : zones++ % 2 ? " other"
                                         : "") +
               "\" x=\"" + px(x0) + "\" y=\"" + px(y + 34) + "\" width=\"" +
               px(std::max(1.0, x1 - x0)) + "\" height=\"6\" data-zone=\"" +
               formatNumber(cell.leftX) + " " + formatNumber(cell.zoneEnd) + "\"/>";
      }
      const char* kind = hit           ? "cell hit"
                         : row.problem ? (cell.glyph ? "cell glyph problem" : "cell problem")
                         : cell.glyph  ? "cell glyph"
                                       : "cell";
      svg += "<rect class=\"" + std::string(kind) + "\" x=\"" + px(x0) + "\" y=\"" + px(y) +
             "\" width=\"" + px(w) + "\" height=\"32\" data-left-x=\"" + formatNumber(cell.leftX) +
             "\"/>";
      const std::string text = toUtf8(cell.bytes);
      if (text != " ") {
        svg += "<text class=\"char\" x=\"" + px(x0 + w / 2) + "\" y=\"" + px(y + 22) + "\">" +
               escaped(text) + "</text>";
      }
      if (hit) {  // what the flip wrote, under the hit cell
        svg += "<text class=\"tick becomes\" x=\"" + px(x0 + w / 2) + "\" y=\"" + px(y + 52) +
               "\">" + escaped(fill(words.svgBecomes, {toUtf8(row.written)})) + "</text>";
      }
      svg += "\n";
    }
    // Under the row's label, where it covers no cell.
    if (notDrawn > 0) {
      svg += "<text class=\"tick\" x=\"8\" y=\"" + px(y + 42) + "\" text-anchor=\"start\">" +
             escaped(fill(words.svgLeftOut, {std::to_string(notDrawn)})) + "</text>\n";
    }
    // A row on its own scale shows where it starts and ends.
    if (picture.ownScales && !row.cells.empty()) {
      for (const double x : {scale.low, scale.high}) {
        svg += "<text class=\"tick\" x=\"" + px(scale.X(x)) + "\" y=\"" + px(y + 52) + "\">" +
               escaped(tickLabel(x, tickStep(scale.high - scale.low))) + "</text>\n";
      }
    }
  }

  // The axis, with at most a few dozen ticks at round values.
  if (!picture.ownScales) {
    svg += "<line x1=\"" + px(kLeft) + "\" y1=\"" + px(axisY) + "\" x2=\"" +
           px(kLeft + kPlotWidth) + "\" y2=\"" + px(axisY) + "\" stroke=\"#333\"/>\n";
    const double step = tickStep(common.high - common.low);
    if (step > 0) {
      const double first = std::ceil(common.low / step) * step;
      for (int k = 0; k < 30; ++k) {
        const double t = first + k * step;
        const double x = common.X(t);
        if (!(x <= kLeft + kPlotWidth + 0.5)) break;
        svg += "<line x1=\"" + px(x) + "\" y1=\"" + px(axisY) + "\" x2=\"" + px(x) + "\" y2=\"" +
               px(axisY + 6) + "\" stroke=\"#333\"/><text class=\"tick\" x=\"" + px(x) + "\" y=\"" +
               px(axisY + 20) + "\">" + tickLabel(t, step) + "</text>\n";
      }
    }
  }
  svg += "<text class=\"tick\" x=\"" + px(kLeft + kPlotWidth / 2) + "\" y=\"" + px(axisY + 40) +
         "\">" + escaped(picture.ownScales ? words.svgOwnScales : words.svgAxis) + "</text>\n";
  if (picture.formsLeftOut > 0) {
    svg += "<text class=\"row problem\" x=\"" + px(kLeft) + "\" y=\"" + px(axisY + 62) + "\">" +
           escaped(fill(words.svgMoreForms, {std::to_string(picture.formsLeftOut)})) + "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace formtext
