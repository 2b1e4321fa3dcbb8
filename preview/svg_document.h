#pragma once

#include <cstdint>
#include <string>

#include "view_box.h"

namespace ostrivel::preview {

// What the picture's frame says and how it places the layers.
struct DocumentFacts {
    std::string inputName;         // the input's file name, as the title shows it
    std::string thinning = "1/2";  // "1/5", "within 100 m"
    std::uint64_t pointsRead = 0;
    std::uint64_t pointsKept = 0;
    std::uint64_t segments = 0;
    ViewBox view;
    std::int64_t originX = 0;
    std::int64_t originY = 0;
};

// The document up to the first layer's paths.
std::string DocumentStart(const DocumentFacts& facts);
// Between the paths of the layer as read and those of the layer as thinned.
std::string BetweenLayers(const DocumentFacts& facts);
// After the second layer's paths: the scale bar and the end of the document.
std::string DocumentEnd(const DocumentFacts& facts);

// `text` fit for XML character data: markup escaped, and whatever is no valid UTF-8 or no
// character XML allows (a control, an encoded surrogate, U+FFFE) shown as U+FFFD.
std::string XmlText(const std::string& text);

}  // namespace ostrivel::preview
