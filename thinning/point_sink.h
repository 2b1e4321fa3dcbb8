#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ostrivel {

// A plain point of the run being fed, as the engine gathers them to tell them in one call.
struct PlainPoint {
    std::uint32_t start;  // where its line starts in the run
    std::uint8_t tab;
    std::uint8_t size;
    bool written;  // written as soon as it was read
};

// Told of every point a run reads and writes, in their order, for what is drawn from them (the
// preview).
class PointSink {
public:
    // How many bytes from the start of a plain point's line may be read.
    static constexpr std::size_t kPlainLineReadable = 48;

    virtual ~PointSink() = default;
    // Plain points on lines that follow one another from line `firstLine` in the run at `run`,
    // which starts `runOffset` bytes into the text: as if each were told with readPoint, and
    // wrotePoint after it when it was written. One call for many, as there is one for nearly
    // every line.
    virtual void readPlainPoints(const char* run, std::uint64_t runOffset, std::uint64_t firstLine,
                                 const PlainPoint* points, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const PlainPoint& point = points[i];
            readPoint({run + point.start, point.size}, point.tab, true, runOffset + point.start,
                      firstLine + i);
            if (point.written) {
                wrotePoint();
            }
        }
    }
    // A point read: its line "first TAB last" with the TAB at `tab`, the input's line
    // `lineNumber` (1-based; 0 where a replay does not know it). `plain` when both fields are
    // plain decimals (an optional sign, digits, at most one separator); then the line lies in
    // the run, ends there with LF, starts `textOffset` bytes into the text, and
    // kPlainLineReadable bytes from its start may be read. The line stays valid until the next
    // point or runEnds().
    virtual void readPoint(std::string_view line, std::size_t tab, bool plain,
                           std::uint64_t textOffset, std::uint64_t lineNumber) = 0;
    // The point read last was written.
    virtual void wrotePoint() = 0;
    // A header: a segment starts.
    virtual void startedSegment() = 0;
    // The run the plain lines lie in is about to be reused.
    virtual void runEnds() {}
    // The input has ended.
    virtual void ended() = 0;
};

// A point sink that passes everything it is told on to the next one (none when null): the base
// of those that look at a run's points on their way, each calling the relay's own for what it
// passes on. Plain points are told one by one, as readPoint.
class PointSinkRelay : public PointSink {
public:
    explicit PointSinkRelay(PointSink* next) : next_(next) {}

    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) override {
        if (next_ != nullptr) {
            next_->readPoint(line, tab, plain, textOffset, lineNumber);
        }
    }
    void wrotePoint() override {
        if (next_ != nullptr) {
            next_->wrotePoint();
        }
    }
    void startedSegment() override {
        if (next_ != nullptr) {
            next_->startedSegment();
        }
    }
    void runEnds() override {
        if (next_ != nullptr) {
            next_->runEnds();
        }
    }
    void ended() override {
        if (next_ != nullptr) {
            next_->ended();
        }
    }

protected:
    PointSink* next() const { return next_; }
    void passOnTo(PointSink* next) { next_ = next; }

private:
    PointSink* next_;
};

}  // namespace ostrivel
