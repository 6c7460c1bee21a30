#pragma once

namespace platform {

// Screen readers get the value of every read-out: a label given an accessible name of its own
// (the point count, the pixel positions, the rotation, the status text, ...) is read as that
// name, with the text it shows as its value. A label without one stays a caption, its text its
// name. Installs itself once per application; later calls do nothing.
void exposeReadoutValues();

} // namespace platform
