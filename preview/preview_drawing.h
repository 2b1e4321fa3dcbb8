#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <array>

#include "path_layer.h"
#include "point_tape.h"
#include "text_shortcut.h"
#include "thinning/point_sink.h"
#include "view_box.h"

namespace ostrivel::preview {

// What the picture is made of, gathered while the run streams: every segment as read and as
// thinned, in two layers, and the view that fits them.
class PreviewDrawing final : public PointSink {
public:
    PreviewDrawing(std::FILE* readLayer, std::FILE* keptLayer, char separator)
        : read_(readLayer), kept_(keptLayer), separator_(separator) {}

    // Inline, as they run for every point.
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t /*textOffset*/,
                   std::uint64_t /*lineNumber*/) override {
        lastRead_.line = line;
        lastRead_.tab = tab;
        lastRead_.plain = plain;
        if (!plain) {
            lastRead_.keep();  // a line of the run's own, with no room to read past it
        }
        lastReadRead_ = false;
        lastReadPlaced_ = false;
        consider(read_);
    }
    // What is written is always the point read last.
    void wrotePoint() override { consider(kept_); }
    void startedSegment() override;
    void runEnds() override;
    void ended() override {}

    // The input has ended; the error when a layer could not be written.
    std::error_code finish();

    const ViewBox& view() const { return view_; }
    // Where the layers' coordinates count from, in millionths of a degree (north up).
    std::int64_t originX() const { return originX_; }
    std::int64_t originY() const { return originY_; }

private:
    // The point line read last: where the run holds it, or a copy of it with a byte that is
    // no digit after it and room for reading whole words.
    struct PointText {
        std::string_view line;
        std::size_t tab = 0;
        bool plain = false;
        std::array<char, 2 * PointTape::kMaxLine + 32> copy{};
        void keep();
        std::string_view first() const { return line.substr(0, tab); }
        std::string_view last() const { return line.substr(tab + 1); }
    };
    struct Layer {
        explicit Layer(std::FILE* body) : paths(body) {}
        PathLayer paths;
        TextShortcut shortcut;
    };

    // Draws the point read last in `layer`, unless it is closer than a pixel to the vertex drawn
    // last there: by its text when the shortcut tells, else by its value.
    void consider(Layer& layer) {
        const PointText& text = lastRead_;
        if (!text.plain ||
            !layer.shortcut.skips(text.line.data(), text.line.data() + text.tab + 1)) {
            considerValue(layer);
        }
    }
    void considerValue(Layer& layer);
    bool place(const PointText& text);
    void updatePixel();

    Layer read_;
    Layer kept_;
    char separator_;
    ViewBox view_;
    bool haveOrigin_ = false;
    std::int64_t originX_ = 0;
    std::int64_t originY_ = 0;
    // The point read last; once its value is read, where it lies relative to the origin, y
    // growing southwards as SVG's does, unless the picture cannot place it.
    PointText lastRead_;
    bool lastReadRead_ = false;
    bool lastReadPlaced_ = false;
    std::array<std::size_t, 2> lastReadSeparators_{};  // in each field, as its reading found
    std::int64_t lastReadX_ = 0;
    std::int64_t lastReadY_ = 0;
};

}  // namespace ostrivel::preview
