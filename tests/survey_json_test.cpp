// Runs ostrivel-cli --survey --json as a user does, reads the document back with Qt's JSON
// parser, and holds it against real conversions at every ratio.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <string>

#include "cli_run.h"
#include "temp_dir.h"

namespace {

using ostrivel::testing::ReadFile;
using ostrivel::testing::RunCliIn;
using ostrivel::testing::TempDir;
using ostrivel::testing::WriteFile;

const std::string kExamples = OSTRIVEL_EXAMPLES_DIR;

QJsonObject surveyOf(const TempDir& dir, const std::string& input) {
    EXPECT_EQ(RunCliIn(dir, "--survey --json '" + input + "'"), 0)
        << ReadFile(dir.file("stderr.txt"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromStdString(ReadFile(dir.file("stdout.txt"))), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// A summary with its thousands' commas taken out, so its counts read as plain numbers.
std::string ungrouped(std::string summary) {
    std::erase(summary, ',');
    return summary;
}

// The points a conversion's summary says it kept: "ostrivel-cli: kept 7,809 of ...".
long long keptBy(const std::string& summary) {
    const std::size_t at = summary.find("kept ");
    return at == std::string::npos ? -1 : std::stoll(summary.substr(at + 5));
}

TEST(SurveyJson, EveryRatioAgreesWithARealConversion) {
    for (const char* sample : {"cape-cod-full.dat", "cape-cod-high-crlf.dat"}) {
        TempDir dir;
        WriteFile(dir.file("east.dat"), ReadFile(kExamples + "/" + sample));
        const QJsonObject survey = surveyOf(dir, "east.dat");
        EXPECT_EQ(survey.value("input").toString(), "east.dat");
        EXPECT_EQ(survey.value("units").toString(), "m");
        const QJsonArray ratios = survey.value("ratios").toArray();
        ASSERT_EQ(ratios.size(), 9);
        for (int n = 2; n <= 10; ++n) {
            const QJsonObject figures = ratios[n - 2].toObject();
            EXPECT_EQ(figures.value("ratio").toInt(), n);
            EXPECT_EQ(figures.keys().size(), 7)
                << "ratio, points, bytes, two deviations, line, rings";
            ASSERT_EQ(RunCliIn(dir, "-r " + std::to_string(n) + " -o out.dat east.dat"), 0);
            const std::string summary = ungrouped(ReadFile(dir.file("stderr.txt")));
            EXPECT_EQ(figures.value("points_kept").toInteger(), keptBy(summary))
                << sample << " 1/" << n;
            EXPECT_NE(
                summary.find(" of " + std::to_string(survey.value("points_read").toInteger()) +
                             " points in " + std::to_string(survey.value("segments").toInteger()) +
                             " segments"),
                std::string::npos)
                << summary;
            EXPECT_EQ(figures.value("output_bytes").toInteger(),
                      static_cast<qint64>(ReadFile(dir.file("out.dat")).size()))
                << sample << " 1/" << n;
            EXPECT_GE(figures.value("max_deviation").toDouble(),
                      figures.value("mean_deviation").toDouble());
            EXPECT_GT(figures.value("max_deviation_line").toInteger(), 0);
        }
    }
}

// With no point left out there is no largest: its line is null, both deviations 0. A file
// beyond geographic ranges is measured in its own units.
TEST(SurveyJson, SaysWhatThereIsNot) {
    TempDir dir;
    WriteFile(dir.file("two.dat"), "# -b\n1\t1\n2\t2\n");
    WriteFile(dir.file("\"planar\".dat"), "# -b\n0\t0\n500\t1\n1000\t0\n");
    const QJsonObject two = surveyOf(dir, "two.dat");
    const QJsonObject figures = two.value("ratios").toArray()[0].toObject();
    EXPECT_TRUE(figures.value("max_deviation_line").isNull());
    EXPECT_EQ(figures.value("max_deviation").toDouble(-1), 0);
    EXPECT_EQ(figures.value("mean_deviation").toDouble(-1), 0);
    const QJsonObject planar = surveyOf(dir, "\"planar\".dat");
    EXPECT_EQ(planar.value("input").toString(), "\"planar\".dat");
    EXPECT_EQ(planar.value("units").toString(), "file");
    EXPECT_EQ(planar.value("ratios").toArray()[0].toObject().value("max_deviation").toDouble(), 1);
    // Its second point leaves the geographic range: the file is read again in its own units,
    // and standard input, which cannot be, is measured in both units at once, alike.
    ASSERT_EQ(RunCliIn(dir, "--survey --json - < '\"planar\".dat'"), 0);
    const QJsonObject fromInput =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dir.file("stdout.txt"))))
            .object();
    EXPECT_EQ(fromInput.value("units").toString(), "file");
    EXPECT_EQ(fromInput.value("ratios"), planar.value("ratios"));
}

}  // namespace
