#pragma once

#include <optional>

class MainView;
class ImagingBuffer;

// Offers to reduce a colour or grey picture to black and white before it is shown, since the
// tracers follow pure black. A given answer (true: reduce) is taken without asking, as a project
// keeps the one given when its picture was opened. Returns the answer that applied, nothing
// when the picture was black and white already. Leaves the hourglass (and the status text after
// a reduction) for the caller's final steps. Errors of the reduction go to the caller.
std::optional<bool> CheckBlackWhite(ImagingBuffer& buffer, MainView& window,
                                    std::optional<bool> answer = std::nullopt);
