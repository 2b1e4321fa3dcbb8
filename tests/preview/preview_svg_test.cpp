// Runs ostrivel-cli --preview as a user does and reads the picture back as XML.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "temp_dir.h"
#include "thin_model.h"

namespace {

using ostrivel::testing::modelThin;
using ostrivel::testing::ReadFile;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;

// What a picture holds, as an XML reader finds it.
struct Picture {
    std::string error;  // empty when the document is well-formed
    double width = 0;
    double height = 0;
    std::string title;
    std::string bounds;                                // the <desc>
    std::map<std::string, std::vector<int>> vertices;  // per layer, per path
};

// The vertices of a path's data, "M x y l dx dy dx dy ...": half its numbers.
int vertexCount(const QString& data) {
    int numbers = 0;
    bool inNumber = false;
    for (const QChar c : data) {
        const bool digit = c.isDigit();
        numbers += digit && !inNumber;
        inNumber = digit;
    }
    return numbers / 2;
}

Picture readPicture(const std::string& path) {
    Picture picture;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        picture.error = "cannot open";
        return picture;
    }
    QXmlStreamReader xml(&file);
    std::vector<std::string> groups;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name().toString();
            if (name == "svg") {
                picture.width = xml.attributes().value("width").toDouble();
                picture.height = xml.attributes().value("height").toDouble();
            } else if (name == "title") {
                picture.title = xml.readElementText().toStdString();
            } else if (name == "desc") {
                picture.bounds = xml.readElementText().toStdString();
            } else if (name == "g") {
                groups.push_back(xml.attributes().value("id").toString().toStdString());
            } else if (name == "path" && !groups.empty()) {
                picture.vertices[groups.back()].push_back(
                    vertexCount(xml.attributes().value("d").toString()));
            }
        } else if (xml.isEndElement() && xml.name().toString() == "g") {
            groups.pop_back();
        }
    }
    if (xml.hasError()) {
        picture.error = xml.errorString().toStdString();
    }
    return picture;
}

// Runs the CLI in `dir`, with `environment` ("NAME=value ...") set for it.
int run(const TempDir& dir, const std::string& arguments, const std::string& environment = "") {
    return ostrivel::testing::RunCliIn(dir, "-q " + arguments, environment);
}

std::string points(std::initializer_list<const char*> lines) {
    std::string text = "# -b\n";
    for (const char* line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// Segments that span a degree, then one whose middle points lie within a pixel (1/1600 of a
// degree) of its first, then one that lies in a pixel altogether.
const std::string kPixels = points({"0\t0", "1\t1"}) +
                            points({"0.5\t0.5", "0.50001\t0.5", "0.50002\t0.50003", "0.5\t0.50005",
                                    "0.50004\t0.5", "0.6\t0.6"}) +
                            points({"0.2\t0.7", "0.20001\t0.70001", "0.2\t0.70002"});

// A zigzag eastwards, a degree high, every vertex drawn: its path is longer than the drawing's
// buffer, and every move in it starts with a number that needs a space before it.
std::string zigzag(int vertices) {
    std::string text = "# -b\n";
    for (int i = 0; i < vertices; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%d.%02d\t%d\n", i / 100, i % 100, i % 2);
        text += line;
    }
    return text;
}

struct PictureCase {
    std::string name;
    std::string input;
    std::string arguments;  // besides the ratio; `in.dat` is the input
    int status;
    // Vertices of each path of the two layers, when a picture is expected.
    std::vector<int> readVertices;
    std::optional<std::vector<int>> keptVertices;
};

TEST(PreviewSvg, DrawsEverySegmentAsReadAndAsThinned) {
    const std::vector<PictureCase> cases = {
        // clang-format off
        {"same-pixel vertices", kPixels, "--preview p.svg in.dat", 0, {2, 2}, {{2, 2}}},
        {"from standard input", kPixels, "--preview p.svg -o coastline.dat - < in.dat", 0,
         {2, 2}, {{2, 2}}},
        {"beyond a double", points({"1\t1", "1E400\t2", "2\t2", "3\t3"}),
         "--preview p.svg in.dat", 0, {3}, {{2}}},
        {"to standard output", kPixels, "-o - --preview p.svg in.dat", 0, {2, 2}, {{2, 2}}},
        {"a long path", zigzag(12000), "--preview p.svg in.dat", 0, {12000}, std::nullopt},
        {"a bad number", points({"1\t1", "2\t2,5"}), "--preview p.svg in.dat", 1, {}, {}},
        // clang-format on
    };
    for (const PictureCase& c : cases) {
        TempDir dir;
        WriteFile(dir.file("in.dat"), c.input);
        WriteFile(dir.file("p.svg"), "an earlier picture");
        EXPECT_EQ(run(dir, "-r 2 " + c.arguments), c.status) << c.name;
        const std::string output =
            ReadFile(dir.file(c.arguments.find("-o -") == 0 ? "stdout.txt" : "coastline.dat"));
        if (c.status != 0) {
            EXPECT_EQ(ReadFile(dir.file("p.svg")), "an earlier picture") << c.name;
            continue;
        }
        EXPECT_EQ(output, modelThin(c.input, 2)) << c.name;
        Picture picture = readPicture(dir.file("p.svg"));
        EXPECT_EQ(picture.error, "") << c.name;
        EXPECT_EQ(picture.vertices["read"], c.readVertices) << c.name;
        if (c.keptVertices) {
            EXPECT_EQ(picture.vertices["kept"], *c.keptVertices) << c.name;
        }
    }
}

// The picture reads its points from the file's index, or from the run's tape when the input
// is a stream: on a whole sample both ways draw the same picture, title aside.
TEST(PreviewSvg, DrawsTheSamePictureFromAFileAndFromStandardInput) {
    // The title names the input twice: as the document's <title> and as the first <text>.
    const auto withoutTitle = [](std::string svg) {
        for (const auto& [open, close] :
             {std::pair{"<title>", "</title>"}, {"<text ", "</text>"}}) {
            const std::size_t start = svg.find(open);
            const std::size_t end = svg.find(close, start);
            if (start != std::string::npos && end != std::string::npos) {
                svg.erase(start, end - start);
            }
        }
        return svg;
    };
    TempDir dir;
    WriteFile(dir.file("in.dat"), ReadFile(kExamples + "/cape-cod-full.dat"));
    ASSERT_EQ(run(dir, "-r 3 --preview file.svg -o a.dat in.dat"), 0);
    ASSERT_EQ(run(dir, "-r 3 --preview stream.svg -o b.dat - < in.dat"), 0);
    const std::string fromFile = ReadFile(dir.file("file.svg"));
    ASSERT_EQ(readPicture(dir.file("file.svg")).error, "");
    EXPECT_GT(fromFile.size(), 10000u);
    EXPECT_EQ(withoutTitle(ReadFile(dir.file("stream.svg"))), withoutTitle(fromFile));
}

// The sample: a path for each of its segments in both layers, and a view fitted to its
// bounding box with the longer side 1600 pixels across.
TEST(PreviewSvg, FitsTheViewToTheSample) {
    TempDir dir;
    const std::string input = ReadFile(kExamples + "/cape-cod-full.dat");
    WriteFile(dir.file("east.dat"), input);
    ASSERT_EQ(run(dir, "-r 5 --preview east.svg east.dat"), 0);
    const Picture picture = readPicture(dir.file("east.svg"));
    ASSERT_EQ(picture.error, "");

    std::istringstream lines(input);
    std::string line;
    std::size_t segments = 0;
    double west = 1e9;
    double east = -1e9;
    double south = 1e9;
    double north = -1e9;
    while (std::getline(lines, line)) {
        if (line == "# -b") {
            ++segments;
            continue;
        }
        const double longitude = std::stod(line.substr(0, line.find('\t')));
        const double latitude = std::stod(line.substr(line.rfind('\t') + 1));
        west = std::min(west, longitude);
        east = std::max(east, longitude);
        south = std::min(south, latitude);
        north = std::max(north, latitude);
    }
    EXPECT_EQ(picture.vertices.at("read").size(), segments);
    EXPECT_EQ(picture.vertices.at("kept").size(), segments);

    double descWest = 0;
    double descEast = 0;
    double descSouth = 0;
    double descNorth = 0;
    ASSERT_EQ(std::sscanf(picture.bounds.c_str(), "longitude %lf to %lf, latitude %lf to %lf",
                          &descWest, &descEast, &descSouth, &descNorth),
              4)
        << picture.bounds;
    // Points left out unread, as they lie within a pixel of one drawn, may move it by less.
    const double pixel = std::max(east - west, north - south) / 1600;
    EXPECT_NEAR(descWest, west, pixel);
    EXPECT_NEAR(descEast, east, pixel);
    EXPECT_NEAR(descSouth, south, pixel);
    EXPECT_NEAR(descNorth, north, pixel);

    // Margins of 24 pixels, a title band of 32 above the map and a scale band of 40 below.
    const double mapWidth = picture.width - 48;
    const double mapHeight = picture.height - 48 - 32 - 40;
    const double cosine = std::cos((south + north) / 2 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(std::max(mapWidth, mapHeight), 1600, 1.5);
    EXPECT_NEAR(mapWidth / mapHeight, (east - west) * cosine / (north - south), 0.005);
}

// Numbers in the picture never take the locale's separator: under a comma locale the picture
// of a comma file is the picture of the same file with points, byte for byte.
TEST(PreviewSvg, DrawsTheSamePictureUnderACommaLocale) {
    TempDir dir;
    if (std::system(("cd '" + dir.path().string() +
                     "' && localedef -i de_DE -f UTF-8 ./de_DE.UTF-8 2>/dev/null; "
                     "test -d de_DE.UTF-8")
                        .c_str()) != 0) {
        GTEST_SKIP() << "cannot build a German locale (Debian package locales)";
    }
    std::filesystem::create_directory(dir.file("komma"));
    std::string input = ReadFile(kExamples + "/cape-cod-full.dat");
    WriteFile(dir.file("east.dat"), input);
    std::replace(input.begin(), input.end(), '.', ',');
    WriteFile(dir.file("komma/east.dat"), input);
    ASSERT_EQ(run(dir, "--preview p.svg east.dat"), 0);
    ASSERT_EQ(run(dir, "--preview komma/p.svg komma/east.dat", "LOCPATH=. LC_ALL=de_DE.UTF-8"), 0);
    const std::string picture = ReadFile(dir.file("p.svg"));
    EXPECT_EQ(ReadFile(dir.file("komma/p.svg")), picture);
    const Picture read = readPicture(dir.file("komma/p.svg"));
    EXPECT_EQ(read.error, "");
    EXPECT_GT(read.width, 100);
    EXPECT_EQ(read.bounds.find(','), read.bounds.find(", latitude")) << read.bounds;
    const std::size_t matrix = picture.find("matrix(");
    ASSERT_NE(matrix, std::string::npos);
    EXPECT_EQ(picture.substr(matrix, picture.find(')', matrix) - matrix).find(','),
              std::string::npos);
}

// A file name that is no valid UTF-8, or holds characters XML does not allow, still gives a
// well-formed picture: each such character is shown as U+FFFD.
TEST(PreviewSvg, TitlesAnyFileNameWithValidXml) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        std::string name;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"caf\xC3\xA9.dat", "caf\xC3\xA9.dat"},
        {"caf\xE9.dat", "caf" + kReplacement + ".dat"},
        {"s\xED\xA0\x80.dat", "s" + kReplacement + kReplacement + kReplacement + ".dat"},
        {"h\xF4\x90\x80\x80.dat",
         "h" + kReplacement + kReplacement + kReplacement + kReplacement + ".dat"},
        {"o\xE0\x80\xAF.dat", "o" + kReplacement + kReplacement + kReplacement + ".dat"},
        {"n\xEF\xBF\xBE\xEF\xBF\xBF.dat", "n" + kReplacement + kReplacement + ".dat"},
        {"a&b<c>.dat", "a&b<c>.dat"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file(c.name), kPixels);
        EXPECT_EQ(run(dir, "--preview p.svg '" + c.name + "'"), 0) << c.name;
        const Picture picture = readPicture(dir.file("p.svg"));
        EXPECT_EQ(picture.error, "") << c.name;
        EXPECT_EQ(picture.title.substr(0, picture.title.find(" \xC2\xB7")), c.title) << c.name;
    }
}

}  // namespace
