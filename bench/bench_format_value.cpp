// Formatting a full point store (32000 X,Y pairs) into data-file lines through FormatValue.
#include "data/num_format.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringBuilder>
#include <cmath>
#include <vector>

namespace {

constexpr int Pairs = 32000;

// Parallel lists: x[i] and y[i] form one pair.
struct Points {
    std::vector<float> x;
    std::vector<float> y;
};

Points makePoints() {
    Points points;
    points.x.reserve(Pairs);
    points.y.reserve(Pairs);
    for (int i = 0; i < Pairs; ++i) {
        // X runs from -250 to about 937, so negative and positive values of different lengths are
        // formatted.
        points.x.push_back(float(i) * 0.0371f - 250.0f);
        // The power cycles through nine magnitudes, 0.0001 to 10000, while the sine changes the
        // sign, so the values do not favour one width.
        points.y.push_back(float(std::sin(i * 0.01) * std::pow(10.0, i % 9 - 4)));
    }
    return points;
}

// Each line as the data file writes it; Pattern is the pattern text or its parsed form.
template <typename Pattern>
void formatPairs(benchmark::State& state, const Pattern& x, const Pattern& y,
                 const NumFormat& format, const QString& delim) {
    const Points points = makePoints();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int i = 0; i < Pairs; ++i) {
            // With QStringBuilder the % operators only collect the parts; the line is allocated
            // once, when it is assigned to the QString.
            const QString line = FormatValue(points.x[i], x, format.DecimalPoint) % delim %
                                 FormatValue(points.y[i], y, format.DecimalPoint);
            // Adding up the lengths uses each line, so the formatting cannot be optimised away.
            characters += line.size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * Pairs);
    state.SetLabel("items = X,Y lines");
}

// Takes the format by value because BuildFormats fills in its pattern texts, and delim with them,
// before they are read. With parsedOnce the patterns are parsed here, ahead of the timed loop;
// otherwise the text goes to FormatValue with each value.
void formatPairs(benchmark::State& state, NumFormat format, bool parsedOnce) {
    QString delim;
    BuildFormats(format, delim);
    if (parsedOnce)
        formatPairs(state, picture::parsePicture(format.XFormat),
                    picture::parsePicture(format.YFormat), format, delim);
    else
        formatPairs(state, format.XFormat, format.YFormat, format, delim);
}

NumFormat defaults() {
    NumFormat format;
    format.XDigits = 1;
    format.XDecimals = 5;
    format.XExp = -1;
    format.YDigits = 1;
    format.YDecimals = 5;
    format.YExp = -1;
    format.DecimalPoint = -1;
    return format;
}

// Members not set here, such as XExp and DecimalPoint, keep the values NumFormat gives them.
NumFormat fixedComma() {
    NumFormat format;
    format.XDigits = 3;
    format.XDecimals = 4;
    format.YDigits = 3;
    format.YDecimals = 4;
    format.Delimiter = 3;
    return format;
}

void BM_CoreFormatValue_Defaults(benchmark::State& state) {
    formatPairs(state, defaults(), false);
}

void BM_CoreFormatValue_Defaults_ParsedOnce(benchmark::State& state) {
    formatPairs(state, defaults(), true);
}

void BM_CoreFormatValue_FixedComma(benchmark::State& state) {
    formatPairs(state, fixedComma(), false);
}

} // namespace

BENCHMARK(BM_CoreFormatValue_Defaults)->Unit(benchmark::kMillisecond);
// Formats the same pairs with the same settings as the benchmark above, so the difference between
// the two is the cost of handing over pattern text instead of a parsed pattern.
BENCHMARK(BM_CoreFormatValue_Defaults_ParsedOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreFormatValue_FixedComma)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
