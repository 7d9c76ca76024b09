#include "explain/svg.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace formtext {

namespace {

constexpr double kPlotWidth = 960;  // pixels for the x range
constexpr double kLeft = 110;       // room for the row labels
constexpr double kRowHeight = 56;
constexpr double kTop = 48;
constexpr std::size_t kMaxCells = 2000;  // per row; a long item is cut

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

// Width of a cell on the x axis: a two-byte character is charWidth wide,
// a one-byte one half of it.
double cellWidth(const ExplainedItem& item, const ExplainedItem::Cell& cell) {
  return cell.bytes.size() >= 2 ? item.metrics.charWidth : item.metrics.charWidth / 2;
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

// A step of 1, 2 or 5 times a power of ten giving about ten ticks.
double tickStep(double span) {
  double raw = span / 10;
  double power = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

std::string px(double v) { return formatNumber(std::round(v * 10) / 10); }

}  // namespace

std::string explanationSvg(const Explanation& run) {
  std::vector<const ExplainedItem*> forms;
  Range range;
  for (const ExplainedItem& item : run.items) {
    if (!item.form) continue;
    forms.push_back(&item);
    for (std::size_t i = 0; i < item.cells.size() && i < kMaxCells; ++i) {
      range.take(item.cells[i].leftX);
      range.take(item.cells[i].leftX + cellWidth(item, item.cells[i]));
    }
  }
  const bool showClick = run.clickX && std::isfinite(*run.clickX);
  if (showClick) range.take(*run.clickX);
  if (range.empty()) range = {0, 1};
  if (range.high == range.low) range.high = range.low + 1;
  const double span = range.high - range.low;
  const double pad = span * 0.03;
  const double low = range.low - pad;
  const double scale = kPlotWidth / (span + 2 * pad);
  auto X = [&](double x) { return kLeft + (x - low) * scale; };

  const double axisY = kTop + kRowHeight * static_cast<double>(forms.size()) + 8;
  const double height = axisY + 50;
  const double width = kLeft + kPlotWidth + 30;
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(width) + "\" height=\"" +
         px(height) + "\" viewBox=\"0 0 " + px(width) + " " + px(height) +
         "\" font-family=\"sans-serif\">\n";
  svg +=
      "<style>.cell{fill:#ffffff;stroke:#8a8a8a}.glyph{fill:#fff1a8;stroke:#b08a00}"
      ".hit{fill:#ff9248;stroke:#b03a00}.char{font-size:15px;text-anchor:middle}"
      ".row{font-size:13px;fill:#333}.tick{font-size:11px;fill:#333;text-anchor:middle}"
      ".click{stroke:#d0021b;stroke-width:2;stroke-dasharray:6 4}</style>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fafafa\"/>\n";
  std::string title =
      showClick ? "click x = " + formatNumber(*run.clickX) : std::string("no click record");
  svg += "<text x=\"" + px(kLeft) + "\" y=\"24\" font-size=\"15\">formtext: " + escaped(title) +
         " (glyphs yellow, hit orange)</text>\n";

  for (std::size_t row = 0; row < forms.size(); ++row) {
    const ExplainedItem& item = *forms[row];
    const double y = kTop + kRowHeight * static_cast<double>(row);
    svg += "<text class=\"row\" x=\"8\" y=\"" + px(y + 24) + "\">line " +
           std::to_string(item.line) + "</text>\n";
    for (std::size_t i = 0; i < item.cells.size() && i < kMaxCells; ++i) {
      const auto& cell = item.cells[i];
      if (!std::isfinite(cell.leftX)) continue;
      const char* kind = i == item.hit ? "cell hit" : cell.glyph ? "cell glyph" : "cell";
      const double x0 = X(cell.leftX);
      const double w = std::max(1.0, cellWidth(item, cell) * scale);
      svg += "<rect class=\"" + std::string(kind) + "\" x=\"" + px(x0) + "\" y=\"" + px(y) +
             "\" width=\"" + px(w) + "\" height=\"32\" data-left-x=\"" + formatNumber(cell.leftX) +
             "\"/>";
      std::string text = toUtf8(cell.bytes);
      if (text != " ") {
        svg += "<text class=\"char\" x=\"" + px(x0 + w / 2) + "\" y=\"" + px(y + 22) + "\">" +
               escaped(text) + "</text>";
      }
      if (i == item.hit) {  // what the flip wrote, under the hit cell
        svg += "<text class=\"tick\" x=\"" + px(x0 + w / 2) + "\" y=\"" + px(y + 46) +
               "\">becomes " + escaped(toUtf8(item.written)) + "</text>";
      }
      svg += "\n";
    }
  }

  // The axis, with ticks at round values.
  svg += "<line x1=\"" + px(kLeft) + "\" y1=\"" + px(axisY) + "\" x2=\"" + px(kLeft + kPlotWidth) +
         "\" y2=\"" + px(axisY) + "\" stroke=\"#333\"/>\n";
  const double step = tickStep(span + 2 * pad);
  for (double t = std::ceil(low / step) * step; X(t) <= kLeft + kPlotWidth + 0.5; t += step) {
    const double x = X(t);
    svg += "<line x1=\"" + px(x) + "\" y1=\"" + px(axisY) + "\" x2=\"" + px(x) + "\" y2=\"" +
           px(axisY + 6) + "\" stroke=\"#333\"/><text class=\"tick\" x=\"" + px(x) + "\" y=\"" +
           px(axisY + 20) + "\">" + formatNumber(std::round(t / step) * step + 0.0) + "</text>\n";
  }
  svg += "<text class=\"tick\" x=\"" + px(kLeft + kPlotWidth / 2) + "\" y=\"" + px(axisY + 40) +
         "\">x (drawing units)</text>\n";
  if (showClick) {
    const double x = X(*run.clickX);
    svg += "<line class=\"click\" x1=\"" + px(x) + "\" y1=\"" + px(kTop - 10) + "\" x2=\"" + px(x) +
           "\" y2=\"" + px(axisY) + "\" data-x=\"" + formatNumber(*run.clickX) + "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace formtext
