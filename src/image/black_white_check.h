#pragma once

class MainView;
class ImagingBuffer;

// Offers to reduce a colour or grey picture to black and white before it is shown, since the
// tracers follow pure black. Leaves the hourglass (and the status text after a reduction) for
// the caller's final steps. Errors of the reduction go to the caller.
void CheckBlackWhite(ImagingBuffer& buffer, MainView& window);
