#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

// A change of the picture kept by an undo step. Swapping exchanges what the step keeps with
// what the picture holds: while the step is done it keeps the pixels from before the change,
// once undone those the change left, so a step keeps one side of its change at a time.
class PictureChange {
public:
    virtual ~PictureChange() = default;
    virtual void swap() = 0;
    // The memory the change keeps for its pixels.
    virtual qint64 bytes() const = 0;
};

using PictureChanges = std::vector<std::shared_ptr<PictureChange>>;

// Where the history learns what a command changed in the picture: everything changed between
// the start of a recording and its end, in the order it happened.
class PictureLayer {
public:
    virtual ~PictureLayer() = default;
    virtual void startRecording() = 0;
    // Empty when the picture is as it was.
    virtual PictureChanges takeChanges() = 0;
};
