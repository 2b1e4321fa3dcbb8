#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace ostrivel::preview {

// One layer of the picture: an SVG path for every segment that spans more than a pixel, written
// to a file while the points stream. A vertex closer than a pixel (in both directions) to the
// vertex drawn before it is left out; a segment left with one vertex gets no path, or a dot.
// Coordinates are whole units relative to an origin, each vertex a move from the last.
class PathLayer {
public:
    explicit PathLayer(std::FILE* body) : body_(body) {}

    // The pixel as it stands, in units along each axis: it only grows as the view does.
    void setPixel(double pixelX, double pixelY) {
        // |d| < pixel for a whole d is |d| < ceil(pixel).
        pixelX_ = static_cast<std::int64_t>(std::ceil(pixelX));
        pixelY_ = static_cast<std::int64_t>(std::ceil(pixelY));
    }
    // Draws the vertex unless it is closer than a pixel to the one drawn before.
    void addVertex(std::int64_t x, std::int64_t y) {
        if (drawn_ > 0 && std::llabs(x - lastX_) < pixelX_ && std::llabs(y - lastY_) < pixelY_) {
            return;
        }
        drawVertex(x, y);
    }
    // Ends the segment's path; a segment of one vertex is drawn as a dot when `asDot`, else
    // not at all. Whether it drew anything.
    bool endSegment(bool asDot = false);
    // Writes out what is gathered; the error when the file could not take it.
    std::error_code flush();

    // The pixel as it stands, and the vertex drawn last.
    std::int64_t pixelX() const { return pixelX_; }
    std::int64_t pixelY() const { return pixelY_; }
    std::int64_t lastX() const { return lastX_; }
    std::int64_t lastY() const { return lastY_; }

private:
    // Rare next to the vertices left out: kept out of line, off the path every point takes.
    [[gnu::noinline]] void drawVertex(std::int64_t x, std::int64_t y);
    void append(std::int64_t value);
    void appendPair(std::int64_t x, std::int64_t y);

    std::FILE* body_;
    std::string text_;
    // Whether a number was the last thing written, so that the next needs a space before it.
    // (The text may have been written out in between: a path can be longer than the buffer.)
    bool afterNumber_ = false;
    std::error_code error_;
    std::int64_t pixelX_ = 0;
    std::int64_t pixelY_ = 0;
    int drawn_ = 0;  // vertices drawn in the current segment
    std::int64_t firstX_ = 0;
    std::int64_t firstY_ = 0;
    std::int64_t lastX_ = 0;
    std::int64_t lastY_ = 0;
};

}  // namespace ostrivel::preview
