/*
 * Builds the text of an SVG picture in three pieces, between which the caller writes the paths of
 * two layers. DocumentStart leaves the transformed outer group and the first layer open,
 * BetweenLayers swaps one layer for the next, and DocumentEnd closes what is open, so the tags
 * balance only in that order. Each piece works out the layout afresh from its facts, so all three
 * need the same view for transform, strokes and scale bar to agree.
 */
#include "svg_document.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "conversion/grouped_number.h"
#include "platform/utf8.h"

namespace ostrivel::preview {
namespace {

constexpr double kMargin = 24;
constexpr double kTitleBand = 32;
constexpr double kScaleBand = 40;
constexpr double kKilometresPerDegree = 111.32;
constexpr double kReadStroke = 2.4;  // pixels: wider, so it shows wherever the two part
constexpr double kKeptStroke = 1.0;

// Numbers in the file are never the locale's: a comma would make the picture unreadable.
std::string formatted(double value, std::chars_format format, int precision) {
    // to_chars writes no terminator, so the string runs to the end pointer; text that overflows
    // the buffer comes out as "0".
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, format, precision);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// General form may give an exponent, 0.00001 as 1e-05, which SVG accepts in its numbers.
std::string number(double value) {
    constexpr int kSignificantDigits = 6;
    return formatted(value, std::chars_format::general, kSignificantDigits);
}

// Joins `parts` with one allocation; long chains of + trip a false warning of GCC 12.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

// The defaults serve a view with no extent: a scale of 1 keeps the divisions by it valid, and the
// blank map is 1600 by 800 pixels.
struct Layout {
    double scale = 1;  // pixels per unit of latitude
    double mapWidth = kMapPixels;
    double mapHeight = kMapPixels / 2;
    double width() const { return mapWidth + 2 * kMargin; }
    double height() const { return kTitleBand + mapHeight + kScaleBand + 2 * kMargin; }
};

// A view 4 degrees wide and 1 high about the equator gets scale 1600 / 4000000 = 0.0004, so a map
// of 1600 by 400 pixels.
Layout layoutOf(const ViewBox& view) {
    Layout layout;
    if (!view.empty() && view.scale() > 0) {
        layout.scale = view.scale();
        layout.mapWidth = view.width() * layout.scale;
        layout.mapHeight = view.height() * layout.scale;
    }
    return layout;
}

// The layers' units to pixels: x narrowed by the width factor, y growing southwards.
std::string layerTransform(const DocumentFacts& facts, const Layout& layout) {
    const ViewBox& view = facts.view;
    const double scaleX = layout.scale * (view.empty() ? 1 : view.widthFactor());
    const double scaleY = layout.scale;
    // Path coordinates count from the origin, so these are the view's west and north edges in
    // them; the offsets below bring that corner to the map's top left, under the title band.
    const double left = view.empty() ? 0 : static_cast<double>(view.minX() - facts.originX);
    const double top = view.empty() ? 0 : static_cast<double>(facts.originY - view.maxY());
    return joined({"matrix(", number(scaleX), " 0 0 ", number(scaleY), " ",
                   number(kMargin - left * scaleX), " ",
                   number(kMargin + kTitleBand - top * scaleY), ")"});
}

// 1, 2 or 5 times a power of ten, at most `limit`.
double roundLength(double limit) {
    // For a limit of 370 the power is 100: 500 is too long, 200 fits. A limit of 0, from a view
    // without width, gives 0.
    const double power = std::pow(10, std::floor(std::log10(limit)));
    for (const double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit) {
            return step * power;
        }
    }
    // Reached when log10 of a limit just under a power of ten rounds up, so that even one step is
    // too long.
    return power;
}

std::string scaleBar(const DocumentFacts& facts, const Layout& layout) {
    const ViewBox& view = facts.view;
    if (view.empty() || view.scale() <= 0) {
        return "";
    }
    // A view wider than a hemisphere is measured in degrees of longitude, else in kilometres.
    const bool inDegrees = static_cast<double>(view.maxX() - view.minX()) > 180 * kUnitsPerDegree;
    // Kilometres need no width factor, as x is already narrowed to match y at the middle latitude;
    // degrees of longitude do. At scale 0.0004 a pixel is 111.32 / 400 = 0.2783 km, a quarter of a
    // 1600 pixel map is 111.32 km, and the bar becomes 100 km, about 359 pixels long.
    const double perPixel = inDegrees ? 1 / (layout.scale * view.widthFactor() * kUnitsPerDegree)
                                      : kKilometresPerDegree / (layout.scale * kUnitsPerDegree);
    const double length = roundLength(layout.mapWidth / 4 * perPixel);
    const double pixels = length / perPixel;
    const double y = kMargin + kTitleBand + layout.mapHeight + kScaleBand / 2;
    const std::string label = number(length) + (inDegrees ? "\xC2\xB0" : " km");
    return joined({"<g id=\"scale\" font-family=\"sans-serif\" font-size=\"13\">\n<path d=\"M",
                   number(kMargin), " ", number(y), "h", number(pixels),
                   "\" stroke=\"#222\" stroke-width=\"3\" fill=\"none\"/>\n<text x=\"",
                   number(kMargin + pixels + 8), "\" y=\"", number(y + 4), "\">", label,
                   "</text>\n</g>\n"});
}

// The input name is escaped here, but the thinning goes in as given and must already be fit for
// XML.
std::string titleOf(const DocumentFacts& facts) {
    return joined({XmlText(facts.inputName), " \xC2\xB7 ", facts.thinning, " \xC2\xB7 ",
                   GroupedThousands(facts.pointsKept), " of ", GroupedThousands(facts.pointsRead),
                   " points kept \xC2\xB7 ", GroupedThousands(facts.segments), " segments"});
}

std::string boundsOf(const ViewBox& view) {
    if (view.empty()) {
        return "no points";
    }
    const auto degrees = [](std::int64_t units) {
        constexpr int kDecimals = 6;  // a millionth of a degree, as the points are read
        // Fixed form keeps all six decimals; the six significant digits of number() would cut
        // 123.456789 to 123.457.
        return formatted(static_cast<double>(units) / kUnitsPerDegree, std::chars_format::fixed,
                         kDecimals);
    };
    return joined({"longitude ", degrees(view.minX()), " to ", degrees(view.maxX()), ", latitude ",
                   degrees(view.minY()), " to ", degrees(view.maxY())});
}

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// Whether XML 1.0 allows the character anywhere in a document.
bool isXmlCharacter(char32_t codePoint) {
    // Tab, line feed and carriage return are left out though XML permits them: XmlText asks only
    // about characters that start with a byte of 0x80 or more.
    return (codePoint >= 0x20 && codePoint <= 0xD7FF) ||
           (codePoint >= 0xE000 && codePoint <= 0xFFFD) ||
           (codePoint >= 0x10000 && codePoint <= 0x10FFFF);
}

}  // namespace

std::string XmlText(const std::string& text) {
    std::string escaped;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const Utf8Character character = Utf8CharacterAt(text, at);
            const bool valid = character.length > 0 && isXmlCharacter(character.codePoint);
            escaped += valid ? text.substr(at, character.length) : kReplacementCharacter;
            // A length of 0 still moves on one byte, so the loop ends and each such byte gets its
            // own replacement; a decoded character that XML forbids is passed whole and gets one.
            at += character.length > 0 ? character.length : 1;
            continue;
        }
        switch (byte) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped +=
                    byte < 0x20 ? std::string(kReplacementCharacter) : std::string(1, text[at]);
        }
        ++at;
    }
    return escaped;
}

std::string DocumentStart(const DocumentFacts& facts) {
    const Layout layout = layoutOf(facts.view);
    const std::string width = number(std::ceil(layout.width()));
    const std::string height = number(std::ceil(layout.height()));
    const std::string title = titleOf(facts);
    const std::string svg =
        joined({R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width=")", width,
                R"(" height=")", height, R"(" viewBox="0 0 )", width, " ", height, "\">\n"});
    const std::string heading =
        joined({"<title>", title, "</title>\n<desc>", boundsOf(facts.view), "</desc>\n",
                R"(<rect width=")", width, R"(" height=")", height, R"(" fill="#fff"/>)", "\n",
                R"(<text x=")", number(kMargin), R"(" y=")", number(kMargin + 18),
                R"(" font-family="sans-serif" font-size="16">)", title, "</text>\n"});
    // The transform scales strokes too, so their width is divided by the scale: 2.4 pixels at
    // 0.0004 is 6000 units.
    const std::string layers =
        joined({R"(<g transform=")", layerTransform(facts, layout),
                R"(" fill="none" stroke-linejoin="round" stroke-linecap="round">)", "\n",
                R"(<g id="read" stroke="#b8b8b8" stroke-width=")",
                number(kReadStroke / layout.scale), "\">\n"});
    return joined({R"(<?xml version="1.0" encoding="UTF-8"?>)", "\n", svg, heading, layers});
}

// SVG paints later elements on top, so the thin red lines cover the middle of the wider grey ones,
// which stay visible at the edges.
std::string BetweenLayers(const DocumentFacts& facts) {
    return "</g>\n<g id=\"kept\" stroke=\"#d0202a\" stroke-width=\"" +
           number(kKeptStroke / layoutOf(facts.view).scale) + "\">\n";
}

std::string DocumentEnd(const DocumentFacts& facts) {
    // Closes the kept layer and the transformed group first, as the scale bar is placed in plain
    // pixels.
    return "</g>\n</g>\n" + scaleBar(facts, layoutOf(facts.view)) + "</svg>\n";
}

}  // namespace ostrivel::preview
