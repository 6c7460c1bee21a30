#pragma once

#include "data/point_store.h"
#include "data/data_message.h"
#include "data/value_formatters.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// The computations of the Sample dialog: its prefilled values, the rules applied when Steps or
// dXBox is left, and the resampling of the captured points at regular X spacing (linear, or on
// straight lines in log10 of X, of Y or of both). The dialog owns the widgets; everything it
// shows comes from here.

// The dialog's editable state: the texts of its boxes and its two check boxes.
struct SampleBoxes {
    QString MinXBox, MaxXBox, MinYBox, MaxYBox;
    QString Steps, dXBox;
    bool SampleXLog = false;
    bool SampleYLog = false;

    bool operator==(const SampleBoxes&) const = default;
};

// What opening the dialog shows: a refusal message, or the prefilled boxes.
struct SampleOpening {
    std::optional<DataMessage> refusal;
    SampleBoxes boxes;
    bool dXBoxEnabled = true;
};

// Prefills the dialog from the captured points DataX/DataY (index 1..DataCount used) and the
// calibration's log flags; refuses with "No Points in List" when nothing is captured.
SampleOpening openSample(std::span<const float> DataX, std::span<const float> DataY, int DataCount,
                         bool XLog, bool YLog, const PatternFormat& format);

// The message shown for unusable sampling parameters.
inline const QString SamplingParameterError = QStringLiteral("Error in sampling parameters");

// What leaving a box changes: the new texts (absent when unchanged) and a message to show.
struct SampleLeave {
    std::optional<QString> Steps;
    std::optional<QString> dXBox;
    std::optional<DataMessage> message;
};

// Leaving Steps: n below 2 is corrected to 2 with a message, then dX is recomputed from the X
// range and n (in log10 of X when SampleXLog is checked).
SampleLeave leaveSteps(const SampleBoxes& boxes, const PatternFormat& format);

// Leaving dXBox: Steps becomes the X range divided by dX, rounded to a whole number (2 when dX
// is 0). A quotient beyond the 16-bit range leaves Steps unchanged and reports the parameters.
SampleLeave leavedXBox(const SampleBoxes& boxes);

// How a resampling ended.
enum class ResampleOutcome {
    Resampled,      // every position was taken; ListX/ListY hold the new list
    TooManyPoints,  // the step count exceeds the capacity: the list is emptied
    ParameterError, // the step never reaches MaxXBox or gives more positions than a list can
                    // count: the list stays as it was
    ResampleError,  // an arithmetic error: the entries generated before it make the list
};

// The result of "&ReSample", to be applied to the store with applyResample.
struct ResampleResult {
    ResampleOutcome outcome = ResampleOutcome::Resampled;
    // The new working list (index 0 unused, entries 1..size - 1).
    QVector<float> ListX{0.0f}, ListY{0.0f};
    // The list arrays must hold at least this upper bound afterwards.
    int listBound = 0;
    // The text dXBox shows from the resampling on (log X only: "Log " and the log10 step).
    std::optional<QString> dXBox;
    std::optional<DataMessage> message;

    int count() const { return int(ListX.size()) - 1; }
};

// Called after each generated entry with the new count (the dialog repaints npts when the
// RefreshList setting asks for it).
using ResampleProgress = std::function<void(int ListCount)>;

// Resamples the captured points DataX/DataY (index 1..DataCount, in increasing X for a useful
// result) at the positions the boxes define. Each position takes its value from the first
// captured segment whose X range contains it; positions outside every increasing segment are
// dropped. Works on copies: nothing is changed until applyResample.
ResampleResult resample(std::span<const float> DataX, std::span<const float> DataY, int DataCount,
                        const SampleBoxes& boxes, std::int16_t MaxPoints,
                        const PatternFormat& format, const ResampleProgress& progress = {});

// Writes a resampling into the working list. A rejected parameter set changes nothing; any
// other outcome replaces the list and marks it as neither the captured points nor lengths.
void applyResample(const ResampleResult& result, PointStore& store, bool& ListIsData,
                   bool& ListIsLength);
