#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "path_layer.h"
#include "view_box.h"

namespace ostrivel::preview {

// What the picture is made of, gathered while the run streams: every segment as read and as
// thinned, in two layers, and the view that fits them. Fed the records of a PointTape.
class PreviewDrawing {
public:
    PreviewDrawing(std::FILE* readLayer, std::FILE* keptLayer, char separator)
        : read_(readLayer), kept_(keptLayer), separator_(separator) {}

    // Takes the records of one page of the tape.
    void takeRecords(std::string_view records);
    // The input has ended; the error when a layer could not be written.
    std::error_code finish();

    const ViewBox& view() const { return view_; }
    // Where the layers' coordinates count from, in millionths of a degree (north up).
    std::int64_t originX() const { return originX_; }
    std::int64_t originY() const { return originY_; }
    const PathLayer& readLayer() const { return read_.paths; }
    const PathLayer& keptLayer() const { return kept_.paths; }

private:
    // A point line as the tape held it, kept while it may still be needed.
    struct PointText {
        std::array<char, 2 * 40> bytes{};
        std::size_t tab = 0;
        std::size_t size = 0;
        bool plain = false;
        void take(std::string_view line, std::size_t tabAt, bool plainFields);
        std::string_view first() const { return {bytes.data(), tab}; }
        std::string_view last() const { return {bytes.data() + tab + 1, size - tab - 1}; }
    };
    // A layer and the text of the vertex it drew last in the current segment.
    struct Layer {
        explicit Layer(std::FILE* body) : paths(body) {}
        PathLayer paths;
        PointText drawn;
        bool drawnInSegment = false;
    };

    void readPoint(std::string_view line, std::size_t tab, bool plain);
    bool nearDrawn(const Layer& layer, const char* first, std::size_t firstSize, const char* last,
                   std::size_t lastSize) const;
    bool place(const PointText& text);
    void draw(Layer& layer, const PointText& text);
    void wrotePoint();
    void startSegment();
    void updatePixel();

    Layer read_;
    Layer kept_;
    char separator_;
    // Fraction digits through which agreeing fields are closer than a pixel, along each axis.
    int longitudeDigits_ = -1;
    int latitudeDigits_ = -1;
    ViewBox view_;
    bool haveOrigin_ = false;
    std::int64_t originX_ = 0;
    std::int64_t originY_ = 0;
    // The point read last: its text, and where it is once its value has been read, relative to
    // the origin, y growing southwards as SVG's does.
    PointText lastRead_;
    bool lastReadRead_ = false;    // its value was looked at
    bool lastReadPlaced_ = false;  // and the picture can place it
    std::int64_t lastReadX_ = 0;
    std::int64_t lastReadY_ = 0;
};

}  // namespace ostrivel::preview
