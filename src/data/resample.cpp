#include "data/resample.h"

#include "data/data_operations.h"
#include "platform/message_box.h"
#include "platform/numbers.h"
#include "platform/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// More positions than a 16-bit list count can number are not a sampling anyone asked for.
constexpr double MaxPositions = std::numeric_limits<std::int16_t>::max();

// Base-10 logarithm in single precision, 0 for values not above 0.
float Log10(float value) {
    if (value > 0)
        return float(std::log(double(value)) / std::log(10.0));
    return 0;
}

// A value stored as a single: beyond the single range it is the overflow error.
float toSingle(double value) {
    if (!std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max()))
        throw overflowError();
    return float(value);
}

double divided(double numerator, double denominator) {
    if (denominator == 0)
        throw divisionByZeroError();
    return numerator / denominator;
}

DataMessage parameterMessage() {
    return {SamplingParameterError, platform::Msg::Exclamation};
}

ResampleResult parameterRejection() {
    ResampleResult rejected;
    rejected.outcome = ResampleOutcome::ParameterError;
    rejected.message = parameterMessage();
    return rejected;
}

// Str-like text of a whole number: a leading space stands for the sign of non-negative values.
QString stepsText(int steps) {
    return steps >= 0 ? QStringLiteral(" %1").arg(steps) : QString::number(steps);
}

// Finds, for each position, the first captured segment k (from point k - 1 to point k) whose X
// range holds it. Positions come in increasing order, so a segment that ends below one position
// can hold no later one: the leading run of such segments is skipped instead of searched again,
// which gives the same first segment in linear rather than quadratic time on sorted points.
class SegmentSearch {
public:
    SegmentSearch(std::span<const float> DataX, int DataCount)
        : DataX_(DataX), DataCount_(DataCount) {}

    // The segment holding x, or 0 when there is none.
    int holding(double x) {
        if (x < lastX_)
            start_ = 2;
        lastX_ = x;
        while (start_ <= DataCount_ && DataX_[start_] < x)
            ++start_;
        for (int k = start_; k <= DataCount_; ++k) {
            if (DataX_[k - 1] <= x && x <= DataX_[k])
                return k;
        }
        return 0;
    }

private:
    std::span<const float> DataX_;
    int DataCount_;
    int start_ = 2;
    double lastX_ = -std::numeric_limits<double>::infinity();
};

// The interpolated Y at x (t = log10 of x on a log X axis) inside segment a = k - 1, b = k.
// Slopes are kept in single precision.
double interpolate(std::span<const float> DataX, std::span<const float> DataY, int k, double x,
                   double t, bool xLog, bool yLog) {
    const float xa = DataX[k - 1], xb = DataX[k];
    const float ya = DataY[k - 1], yb = DataY[k];
    const double u = xLog ? t - Log10(xb) : x - xb;
    const double run = xLog ? double(Log10(xb)) - Log10(xa) : double(xb) - xa;
    if (yLog) {
        const float slope = toSingle(divided(double(Log10(yb)) - Log10(ya), run));
        return std::pow(10.0, Log10(yb) + u * slope);
    }
    const float slope = toSingle(divided(double(yb) - ya, run));
    return yb + u * slope;
}

} // namespace

SampleOpening openSample(std::span<const float> DataX, std::span<const float> DataY, int DataCount,
                         bool XLog, bool YLog, const PatternFormat& format) {
    SampleOpening opening;
    if (DataCount <= 0) {
        opening.refusal =
            DataMessage{QStringLiteral("No Points in List"), platform::Msg::Exclamation};
        return opening;
    }
    float minX = DataX[1], maxX = DataX[1], minY = DataY[1], maxY = DataY[1];
    for (int i = 1; i <= DataCount; ++i) {
        minX = std::min(minX, DataX[i]);
        maxX = std::max(maxX, DataX[i]);
        minY = std::min(minY, DataY[i]);
        maxY = std::max(maxY, DataY[i]);
    }
    SampleBoxes& b = opening.boxes;
    b.MinXBox = format(minX, ExponentPattern);
    b.MaxXBox = format(maxX, ExponentPattern);
    b.MinYBox = format(minY, ExponentPattern);
    b.MaxYBox = format(maxY, ExponentPattern);
    b.Steps = format(DataCount, StepsPattern);
    b.dXBox = format((double(maxX) - minX) / DataCount, ExponentPattern);
    b.SampleXLog = XLog;
    b.SampleYLog = YLog;
    opening.dXBoxEnabled = !XLog;
    return opening;
}

SampleLeave leaveSteps(const SampleBoxes& boxes, const PatternFormat& format) {
    SampleLeave leave;
    try {
        double n = numbers::val(boxes.Steps);
        if (n < 2) {
            n = 2;
            leave.Steps = QStringLiteral("2");
            leave.message = DataMessage{SamplingParameterError + QStringLiteral("\n\r") +
                                            QStringLiteral("Setting n=2"),
                                        platform::Msg::Exclamation};
        }
        const double minX = numbers::val(boxes.MinXBox);
        const double maxX = numbers::val(boxes.MaxXBox);
        if (boxes.SampleXLog) {
            const double dX = (double(Log10(toSingle(maxX))) - Log10(toSingle(minX))) / n;
            leave.dXBox = QStringLiteral("Log ") + format(dX, ExponentPattern);
        } else {
            leave.dXBox = format((maxX - minX) / n, ExponentPattern);
        }
    } catch (const RuntimeError&) {
        return SampleLeave{{}, {}, parameterMessage()};
    }
    return leave;
}

SampleLeave leavedXBox(const SampleBoxes& boxes) {
    try {
        const double dX = numbers::val(boxes.dXBox);
        if (dX == 0)
            return SampleLeave{stepsText(2), {}, {}};
        const double range = numbers::val(boxes.MaxXBox) - numbers::val(boxes.MinXBox);
        return SampleLeave{stepsText(numbers::toInt16(range / dX)), {}, {}};
    } catch (const RuntimeError&) {
        return SampleLeave{{}, {}, parameterMessage()};
    }
}

ResampleResult resample(std::span<const float> DataX, std::span<const float> DataY, int DataCount,
                        const SampleBoxes& boxes, std::int16_t MaxPoints,
                        const PatternFormat& format, const ResampleProgress& progress) {
    ResampleResult result;
    try {
        const double n = numbers::val(boxes.Steps);
        const double minX = numbers::val(boxes.MinXBox);
        const double maxX = numbers::val(boxes.MaxXBox);
        // The position loop runs over x itself, or over t = log10 of x on a log X axis.
        double first = minX, last = maxX, step = 0;
        if (boxes.SampleXLog) {
            first = Log10(toSingle(minX));
            last = Log10(toSingle(maxX));
            step = (last - first) / n;
        } else {
            step = numbers::val(boxes.dXBox);
        }
        // A step that never carries the position past the end would loop forever.
        if (first <= last &&
            (!(step > 0) || !std::isfinite(step) || (last - first) / step >= MaxPositions))
            return parameterRejection();

        if (n > DataCount) {
            if (n > MaxPoints) {
                result.outcome = ResampleOutcome::TooManyPoints;
                result.message =
                    DataMessage{QStringLiteral("Too many points"), platform::Msg::Critical};
                return result;
            }
            result.listBound = DataCount + int(std::ceil(n));
        }
        if (boxes.SampleXLog)
            result.dXBox = QStringLiteral("Log ") + format(step, ExponentPattern);

        SegmentSearch search(DataX, DataCount);
        int positions = 0;
        for (double p = first; p <= last;) {
            // The rounding of the accumulated position may add a last one beyond what a list
            // can count.
            if (++positions > MaxPositions)
                return parameterRejection();
            const double x = boxes.SampleXLog ? std::pow(10.0, p) : p;
            if (const int k = search.holding(x)) {
                const double y =
                    interpolate(DataX, DataY, k, x, p, boxes.SampleXLog, boxes.SampleYLog);
                const float storedX = toSingle(x), storedY = toSingle(y);
                result.ListX.append(storedX);
                result.ListY.append(storedY);
                if (progress)
                    progress(result.count());
            }
            // A step lost in the rounding of the position would never carry it to the end.
            const double next = p + step;
            if (next <= p)
                return parameterRejection();
            p = next;
        }
    } catch (const RuntimeError&) {
        result.outcome = ResampleOutcome::ResampleError;
        result.message =
            DataMessage{QStringLiteral("Error while ReSampling. Remove bad points and retry"),
                        platform::Msg::Critical};
    }
    return result;
}

void applyResample(const ResampleResult& result, PointStore& store, bool& ListIsData,
                   bool& ListIsLength) {
    if (result.outcome == ResampleOutcome::ParameterError)
        return;
    const int count = result.outcome == ResampleOutcome::TooManyPoints ? 0 : result.count();
    store.growListToHold(std::max(result.listBound, count));
    for (int i = 1; i <= count; ++i)
        store.setListEntry(i, result.ListX[i], result.ListY[i]);
    store.setListCount(count);
    ListIsData = false;
    ListIsLength = false;
}
