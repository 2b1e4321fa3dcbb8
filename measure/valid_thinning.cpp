#include "valid_thinning.h"

#include <cstdio>
#include <optional>
#include <string>

#include "measure/border_thinning.h"
#include "measure/coordinate_value.h"
#include "measure/shared_point_digests.h"
#include "measure/small_rings.h"
#include "measure/tolerance_thinner.h"
#include "platform/file_error.h"
#include "platform/output_file.h"
#include "thinning/closed_ring.h"
#include "thinning/mapgen_line_writer.h"

namespace ostrivel {
namespace {

validity::Vertex vertexOf(std::string_view line, std::size_t tab, char separator, bool plain,
                          std::uint64_t lineNumber) {
    const measure::Coordinates at =
        measure::MeasurableCoordinates(line, tab, separator, plain, lineNumber);
    return {at.x, at.y};
}

// Where the points of a run stand: segment 0 before the first header, then one a header;
// each point's ordinal within its segment.
class PointPlaces : public PointSink {
public:
    void readPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                   std::uint64_t lineNumber) final {
        atPoint(line, tab, plain, textOffset, lineNumber);
        ++ordinal_;
    }
    void wrotePoint() override {}
    void startedSegment() override {
        ++segment_;
        ordinal_ = 0;
    }
    void ended() override {}

protected:
    // The point at segment(), ordinal().
    virtual void atPoint(std::string_view line, std::size_t tab, bool plain,
                         std::uint64_t textOffset, std::uint64_t lineNumber) = 0;
    std::size_t segment() const { return segment_; }
    std::uint32_t ordinal() const { return ordinal_; }

private:
    std::size_t segment_ = 0;
    std::uint32_t ordinal_ = 0;
};

// The input read again for the points inside the spans asked for.
class SpanReader : public PointPlaces {
public:
    using Take = std::function<void(std::size_t, std::uint32_t, const validity::Vertex&)>;
    SpanReader(const std::vector<validity::PieceSpan>& spans, char separator, const Take& take)
        : spans_(spans), separator_(separator), take_(take) {}

private:
    void atPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t /*textOffset*/,
                 std::uint64_t lineNumber) override {
        while (next_ < spans_.size() &&
               (spans_[next_].segment < segment() ||
                (spans_[next_].segment == segment() && spans_[next_].to <= ordinal()))) {
            ++next_;
        }
        if (next_ < spans_.size() && spans_[next_].segment == segment() &&
            spans_[next_].from < ordinal()) {
            take_(segment(), ordinal(), vertexOf(line, tab, separator_, plain, lineNumber));
        }
    }

    const std::vector<validity::PieceSpan>& spans_;
    char separator_;
    const Take& take_;
    std::size_t next_ = 0;
};

// Writes the headers and the kept point lines of the input read again, but for the rings left
// out, telling `points`.
class KeptLineWriter : public PointPlaces {
public:
    KeptLineWriter(const validity::ThinnedLines& lines, const LeftOutRings& leftOut,
                   const PositionSource* holesOf, TextWriter& writer, PointSink* points)
        : lines_(lines), out_(writer, points, &leftOut, holesOf) {}

    void startedSegment() override {
        PointPlaces::startedSegment();
        out_.startedSegment();
    }
    void runEnds() override { out_.runEnds(); }
    void ended() override { out_.ended(); }
    std::uint64_t written() const { return out_.written(); }

private:
    void atPoint(std::string_view line, std::size_t tab, bool plain, std::uint64_t textOffset,
                 std::uint64_t lineNumber) override {
        out_.readPoint(line, tab, plain, textOffset, lineNumber);
        // An input that changed since it was first read can hold more segments; the run then
        // fails as it ends, and what it writes is thrown away.
        if (segment() >= lines_.segmentCount()) {
            return;
        }
        const std::size_t end = lines_.segmentEnd(segment());
        if (next_ < lines_.firstKept(segment())) {
            next_ = lines_.firstKept(segment());
        }
        if (next_ >= end || lines_.ordinal(next_) != ordinal()) {
            return;
        }
        ++next_;
        out_.wrotePoint();
    }

    const validity::ThinnedLines& lines_;
    MapgenLineWriter out_;
    std::size_t next_ = 0;
};

// Reads the input again from its start, once for each call.
class InputAgain : public validity::LeftOutPoints {
public:
    InputAgain(PositionSource& input, char separator) : input_(input), separator_(separator) {}

    void read(const std::vector<validity::PieceSpan>& spans,
              const SpanReader::Take& take) override {
        SpanReader reader(spans, separator_, take);
        run(reader);
    }
    // The input once more through `sink`; nothing when it cannot be read again (the run's
    // reader then reports why).
    void run(PointSink& sink) {
        if (input_.rewind()) {
            input_.read(sink, nullptr);
        }
    }

private:
    PositionSource& input_;
    char separator_;
};

// The input's points as they are read, kept in a scratch file beside the output, so that what a
// piece left out is read back from there, a read for each piece, rather than by a pass over
// the whole input. Where the file cannot be made or written, the input is read again instead.
class SpooledPoints : public validity::PointSpool, public validity::LeftOutPoints {
public:
    SpooledPoints(const validity::ThinnedLines& lines, InputAgain& input,
                  const std::string& scratchBeside)
        : lines_(lines), input_(input), file_(nullptr, &std::fclose) {
        try {
            file_ = CreateScratchFile(scratchBeside, "a scratch file for " + scratchBeside);
        } catch (const FileError&) {
            failed_ = true;  // the input serves instead
        }
        block_.reserve(kBlockPoints);
    }

    void add(const validity::Vertex& at) override {
        block_.push_back(at);
        if (block_.size() == kBlockPoints) {
            flush();
        }
    }

    void read(const std::vector<validity::PieceSpan>& spans,
              const SpanReader::Take& take) override {
        flush();
        std::size_t k = 0;
        while (k < spans.size() && !failed_) {
            // One read for the spans that lie close after this one, whatever their number.
            const std::uint64_t first = firstOf(spans[k]);
            std::uint64_t end = endOf(spans[k]);
            std::size_t last = k + 1;
            for (; last < spans.size() && endOf(spans[last]) - first <= kReadPoints; ++last) {
                end = endOf(spans[last]);
            }
            if (!fetch(first, end)) {
                failed_ = true;
                break;
            }
            for (; k < last; ++k) {
                const validity::PieceSpan& span = spans[k];
                const validity::Vertex* points = read_.data() + (firstOf(span) - first);
                for (std::uint32_t ordinal = span.from + 1; ordinal < span.to; ++ordinal) {
                    take(span.segment, ordinal, *points++);
                }
            }
        }
        if (k < spans.size()) {
            // What is not yet told comes from the input instead.
            input_.read({spans.begin() + static_cast<std::ptrdiff_t>(k), spans.end()}, take);
        }
    }

private:
    static constexpr std::size_t kBlockPoints = 1 << 16;
    static constexpr std::uint64_t kReadPoints = 1 << 16;

    // Where a span's points lie in the copy: from its first inside to one past its last.
    std::uint64_t firstOf(const validity::PieceSpan& span) const {
        return lines_.firstPoint(span.segment) + span.from + 1;
    }
    std::uint64_t endOf(const validity::PieceSpan& span) const {
        return lines_.firstPoint(span.segment) + span.to;
    }
    bool fetch(std::uint64_t first, std::uint64_t end) {
        read_.resize(end - first);
        return SeekScratchFile(file_.get(), first * sizeof(validity::Vertex)) &&
               std::fread(read_.data(), sizeof(validity::Vertex), read_.size(), file_.get()) ==
                   read_.size();
    }

    void flush() {
        if (!failed_ && !block_.empty() &&
            (!SeekScratchFile(file_.get(), written_ * sizeof(validity::Vertex)) ||
             std::fwrite(block_.data(), sizeof(validity::Vertex), block_.size(), file_.get()) !=
                 block_.size())) {
            failed_ = true;
        }
        written_ += block_.size();
        block_.clear();
    }

    const validity::ThinnedLines& lines_;
    InputAgain& input_;
    ScratchFile file_;
    std::vector<validity::Vertex> block_;
    std::vector<validity::Vertex> read_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
};

// The input's points as they are read, told to the finder of shared points and, when there is
// one, to the finder of small rings, on the way to the scratch copy when there is one.
class SharedPointsSpool : public validity::PointSpool {
public:
    SharedPointsSpool(SharedPointDigests& shared, SmallRings* rings, validity::PointSpool* next)
        : shared_(shared), rings_(rings), next_(next) {}
    void add(const validity::Vertex& at) override {
        shared_.add(at);
        if (rings_ != nullptr) {
            rings_->add(at);
        }
        if (next_ != nullptr) {
            next_->add(at);
        }
    }
    void segmentEnded(bool ring) override {
        shared_.endSegment(ring);
        if (rings_ != nullptr) {
            rings_->endSegment(ring);
        }
    }

private:
    SharedPointDigests& shared_;
    SmallRings* rings_;
    validity::PointSpool* next_;
};

// The borders that the segments holding shared positions keep, thinned again for them: none
// where no position is shared. The small rings, when looked for, that hold none are left out.
validity::SharedBorders ThinBordersOnce(validity::ThinnedLines& lines, SharedPointDigests& digests,
                                        SmallRings* rings, validity::LeftOutPoints& points,
                                        const validity::PieceMeasure& measure,
                                        LeftOutRings& leftOut) {
    SharedPoints shared = digests.finish();
    if (rings != nullptr) {
        leftOut = rings->keepShared(shared);
        shared.restart();
    }
    if (shared.shared() == 0) {
        return {};
    }
    return ThinSharedBorders(lines, shared, points, measure);
}

// The survey's measure, in metres or in the file's units.
class ToleranceMeasure : public validity::PieceMeasure {
public:
    ToleranceMeasure(double tolerance, bool metres) : tolerance_(tolerance), metres_(metres) {}
    double distance(const validity::Vertex& p, const validity::Vertex& a,
                    const validity::Vertex& b) const override {
        const measure::Coordinates from{a.x, a.y};
        const measure::Coordinates to{b.x, b.y};
        const measure::Coordinates point{p.x, p.y};
        return metres_
                   ? measure::GeographicDeviation(point, from, to, measure::LatitudeCosine(from))
                   : measure::PlanarDeviation(point, from, to);
    }
    double bound() const override { return tolerance_; }

private:
    double tolerance_;
    bool metres_;
};

}  // namespace

ValidThinning ThinToValidTolerance(PositionSource& input, TextWriter& writer, double tolerance,
                                   bool metres, char separator, const LineHook& onLine,
                                   PointSink* points, bool examine,
                                   const std::string& scratchBeside,
                                   const WrittenSegments& written) {
    ValidThinning result;
    validity::ThinnedLines lines;
    InputAgain again(input, separator);
    std::optional<SpooledPoints> spooled;
    if (!scratchBeside.empty()) {
        spooled.emplace(lines, again, scratchBeside);
    }
    SharedPointDigests digests(scratchBeside);
    std::optional<SmallRings> rings;
    if (written.leastArea) {
        rings.emplace(*written.leastArea, metres);
    }
    SharedPointsSpool spool(digests, rings ? &*rings : nullptr, spooled ? &*spooled : nullptr);
    lines.spoolTo(&spool);
    {
        measure::ToleranceThinner thinner(nullptr, tolerance, metres, separator, nullptr, &lines);
        result.summary = input.read(thinner, onLine);
    }
    lines.spoolTo(nullptr);
    validity::LeftOutPoints& leftOutPoints =
        spooled ? static_cast<validity::LeftOutPoints&>(*spooled) : again;
    LeftOutRings none;
    LeftOutRings& found = written.leftOut != nullptr ? *written.leftOut : none;
    const ToleranceMeasure measure(tolerance, metres);
    const validity::SharedBorders borders =
        ThinBordersOnce(lines, digests, rings ? &*rings : nullptr, leftOutPoints, measure, found);
    result.repair = validity::Repair(lines, leftOutPoints, measure, borders);
    if (examine) {
        result.geometry = validity::Examine(lines, borders);
    }
    KeptLineWriter kept(lines, found, written.holeHeaders ? &input : nullptr, writer, points);
    input.writingNext();
    again.run(kept);
    result.summary.pointsWritten = kept.written();
    return result;
}

// The lines of a run at a ratio, told point by point: each point is known to be kept only once
// the next one comes.
class GeometryCheck::Lines {
public:
    void read(std::string_view line, const validity::Vertex& at, std::uint64_t lineNumber) {
        settle();
        waiting_ = true;
        at_ = at;
        lineNumber_ = lineNumber;
        if (points_++ == 0) {
            firstLine_.assign(line);
        }
        lastLine_.assign(line);
    }
    void wrote() { kept_ = true; }
    void startSegment() {
        endSegment();
        lines_.startSegment();
        afterHeader_ = true;
    }
    void finish() {
        endSegment();
        lines_.finish();
    }
    const validity::ThinnedLines& lines() const { return lines_; }

private:
    void settle() {
        if (waiting_) {
            lines_.point(at_, lineNumber_, kept_);
        }
        waiting_ = false;
        kept_ = false;
    }
    void endSegment() {
        settle();
        if (IsClosedRing(afterHeader_, points_, firstLine_, lastLine_)) {
            lines_.markRing();
        }
        points_ = 0;
    }

    validity::ThinnedLines lines_;
    bool waiting_ = false;
    bool kept_ = false;
    validity::Vertex at_;
    std::uint64_t lineNumber_ = 0;
    std::uint64_t points_ = 0;
    bool afterHeader_ = false;
    std::string firstLine_;
    std::string lastLine_;
};

GeometryCheck::GeometryCheck(char separator, PointSink* next, const std::string& scratchBeside)
    : PointSinkRelay(next),
      lines_(std::make_unique<Lines>()),
      shared_(separator, scratchBeside),
      separator_(separator) {}

GeometryCheck::~GeometryCheck() = default;

void GeometryCheck::readPoint(std::string_view line, std::size_t tab, bool plain,
                              std::uint64_t textOffset, std::uint64_t lineNumber) {
    const validity::Vertex at = vertexOf(line, tab, separator_, plain, lineNumber);
    lines_->read(line, at, lineNumber);
    shared_.readVertex(at, line, lineNumber);
    PointSinkRelay::readPoint(line, tab, plain, textOffset, lineNumber);
}

void GeometryCheck::wrotePoint() {
    lines_->wrote();
    shared_.wrotePoint();
    PointSinkRelay::wrotePoint();
}

void GeometryCheck::startedSegment() {
    lines_->startSegment();
    shared_.startedSegment();
    PointSinkRelay::startedSegment();
}

void GeometryCheck::ended() {
    lines_->finish();
    shared_.ended();
    PointSinkRelay::ended();
}

validity::GeometryReport GeometryCheck::report() {
    validity::GeometryReport report = validity::Examine(lines_->lines());
    const SharedPoints shared = shared_.finish();
    report.sharedPointsParted = shared.parted();
    report.firstPartedLine = shared.firstPartedLine();
    return report;
}

}  // namespace ostrivel
