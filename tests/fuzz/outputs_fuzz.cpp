// Feeds arbitrary bytes as Mapgen text to the other formats a run writes, to the survey and to
// the picture, and checks what must hold for every input: the GeoJSON is a document the reader
// takes, with a LineString of the same positions for each segment written with two points or
// more; the BNA is records whose counts tell the lines after them, positive for a closed ring
// only; the survey tells, at every ratio, the points and bytes a conversion at it writes, and
// the same figures when it follows only the ratios within a distance, as --max-deviation does; and
// the picture's layers are written, their view a box around what they hold.
//
// Input layout: byte 0 chooses the ratio (2 to 10) and the decimal separator; the rest is the
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_sink.h"
#include "format/geojson_scanner.h"
#include "format/value_check.h"
#include "measure/ratio_survey.h"
#include "memory_stream.h"
#include "platform/convert_error.h"
#include "preview/preview_drawing.h"
#include "thinning/thin_mapgen.h"

namespace {

using namespace ostrivel;

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The Mapgen output, or another format of it; empty when the run stopped at a bad value.
struct Run {
    bool converted = false;
    std::string bytes;
    ThinSummary summary;
};

Run convert(std::string_view text, int ratio, char separator, Format format) {
    MemorySource source(text);
    TextReader reader(source);
    MemorySink out;
    std::unique_ptr<ByteSink> sink = FormatSinkFor(format, out, separator, "/tmp/outputs-fuzz");
    TextWriter writer(sink != nullptr ? *sink : out);
    FormatValueCheck values("GeoJSON", separator, nullptr);
    Run run;
    try {
        run.summary =
            ThinMapgen(reader, &writer, ratio, nullptr, separator, scan::BestInstructionSet(),
                       format == Format::Mapgen ? nullptr : &values);
        run.converted = writer.close();
    } catch (const EConvertError&) {
        writer.close();
        return run;
    }
    run.bytes = out.bytes();
    return run;
}

// The point lines of each segment of Mapgen output, the points before the first header first.
std::vector<std::size_t> pointsBySegment(std::string_view mapgen) {
    std::vector<std::size_t> points(1);
    for (std::size_t end = mapgen.find("\r\n"); end != std::string_view::npos;
         end = mapgen.find("\r\n")) {
        if (mapgen.substr(0, end) == "# -b") {
            points.push_back(0);
        } else {
            ++points.back();
        }
        mapgen.remove_prefix(end + 2);
    }
    return points;
}

void checkGeoJson(const std::vector<std::size_t>& mapgenPoints, const std::string& document) {
    MemorySource source(document);
    GeoJsonScanner scanner(source);
    std::vector<std::size_t> positions;
    try {
        for (GeoJsonScanner::Event event = scanner.next(); event != GeoJsonScanner::Event::End;
             event = scanner.next()) {
            if (event == GeoJsonScanner::Event::SegmentStart) {
                positions.push_back(0);
            } else if (event == GeoJsonScanner::Event::Position) {
                ++positions.back();
            }
        }
    } catch (const EConvertError&) {
        check(false);
    }
    std::vector<std::size_t> lines;
    for (const std::size_t points : mapgenPoints) {
        if (points >= 2) {
            lines.push_back(points);
        }
    }
    check(positions == lines);
}

void checkBna(const std::vector<std::size_t>& mapgenPoints, std::string_view bna) {
    std::vector<std::size_t> counts;
    long expected = 0;
    for (std::size_t end = bna.find("\r\n"); end != std::string_view::npos;
         end = bna.find("\r\n")) {
        const std::string_view line = bna.substr(0, end);
        bna.remove_prefix(end + 2);
        if (!line.empty() && line.front() == '"') {
            check(expected == 0);
            expected =
                std::strtol(std::string(line.substr(line.rfind(',') + 1)).c_str(), nullptr, 10);
            check(expected != 0 && expected != 2 && expected != -1);
            counts.push_back(static_cast<std::size_t>(std::labs(expected)));
            expected = std::labs(expected);
        } else {
            check(expected > 0);
            --expected;
        }
    }
    check(expected == 0 && bna.empty());
    std::vector<std::size_t> withPoints;
    for (const std::size_t points : mapgenPoints) {
        if (points > 0) {
            withPoints.push_back(points);
        }
    }
    check(counts == withPoints);
}

// The survey of `text`, following every ratio or only those within `within` (in either unit);
// none where it stops at a bad value or must start again in the file's units.
std::optional<measure::SurveyFigures> surveyOf(std::string_view text, char separator,
                                               measure::SurveyUnits units,
                                               std::optional<double> within = std::nullopt) {
    MemorySource source(text);
    TextReader reader(source);
    measure::RatioSurvey survey(separator, units);
    if (within) {
        survey.followOnlyWithin(*within, *within);
    }
    try {
        ThinMapgen(reader, nullptr, kMinRatio, nullptr, separator, scan::BestInstructionSet(),
                   &survey);
    } catch (const EConvertError&) {
        return std::nullopt;
    } catch (const measure::NeedsFileUnits&) {
        return std::nullopt;
    }
    return survey.figures();
}

// --max-deviation follows a ratio no further once it strays beyond D: every ratio is within D
// in that survey exactly when it is in the full one, with the same figures then, so the
// choice is the same.
void checkChoice(std::string_view text, char separator, measure::SurveyUnits units,
                 const measure::SurveyFigures& full, std::uint8_t pick) {
    const auto& ratios = full.ratios;
    const double within = pick % 2 == 0 ? ratios[pick % ratios.size()].deviation.largest
                                        : static_cast<double>(pick) * 1000;
    const std::optional<measure::SurveyFigures> limited = surveyOf(text, separator, units, within);
    check(limited.has_value() && limited->ratios.size() == ratios.size());
    for (std::size_t r = 0; r < ratios.size(); ++r) {
        const bool fits = !(ratios[r].deviation.largest > within);
        check(fits == !(limited->ratios[r].deviation.largest > within));
        if (fits) {
            check(limited->ratios[r].pointsKept == ratios[r].pointsKept);
            check(limited->ratios[r].deviation.largest == ratios[r].deviation.largest);
        }
    }
}

void checkSurvey(std::string_view text, char separator, std::uint8_t pick) {
    for (const auto units :
         {measure::SurveyUnits::MetresUnlessTheFirstPointIsNot, measure::SurveyUnits::FileUnits}) {
        const std::optional<measure::SurveyFigures> survey = surveyOf(text, separator, units);
        if (!survey) {
            continue;
        }
        checkChoice(text, separator, units, *survey, pick);
        for (const measure::RatioFigures& figures : survey->ratios) {
            const Run run = convert(text, figures.ratio, separator, Format::Mapgen);
            check(run.converted);
            check(figures.pointsKept == run.summary.pointsWritten);
            check(figures.outputBytes == run.bytes.size());
            check(!(figures.deviation.largest < 0));
        }
    }
}

// The picture of a run: drawn, under the sanitizers, to layers that are written whole.
void checkPicture(std::string_view text, int ratio, char separator) {
    using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    const File read(std::tmpfile(), &std::fclose);
    const File kept(std::tmpfile(), &std::fclose);
    check(read != nullptr && kept != nullptr);
    preview::PreviewDrawing drawing(read.get(), kept.get(), separator);
    MemorySource source(text);
    TextReader reader(source);
    try {
        ThinMapgen(reader, nullptr, ratio, nullptr, separator, scan::BestInstructionSet(),
                   &drawing);
    } catch (const EConvertError&) {
        return;
    }
    check(!drawing.finish());
    const preview::ViewBox& view = drawing.view();
    check(view.empty() ||
          (view.minX() <= view.maxX() && view.minY() <= view.maxY() && !(view.scale() < 0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const int ratio = 2 + data[0] % 9;
    const char separator = (data[0] & 0x80) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Run mapgen = convert(text, ratio, separator, Format::Mapgen);
    if (!mapgen.converted) {
        return 0;
    }
    const std::vector<std::size_t> points = pointsBySegment(mapgen.bytes);
    const Run geoJson = convert(text, ratio, separator, Format::GeoJson);
    if (geoJson.converted) {
        checkGeoJson(points, geoJson.bytes);
    }
    const Run bna = convert(text, ratio, separator, Format::Bna);
    if (bna.converted) {
        checkBna(points, bna.bytes);
    }
    checkSurvey(text, separator, size > 1 ? data[1] : 0);
    checkPicture(text, ratio, separator);
    return 0;
}
