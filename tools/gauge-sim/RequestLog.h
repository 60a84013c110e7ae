#pragma once
// Frames as the simulator's verbose output shows them: hex bytes, with the access code (and
// the checksum that would give it away) of a SetAccessLevel request masked, so the code
// never appears on the console.

#include "gauge/Bytes.h"

#include <string>

namespace gaugesim {

std::string LoggedFrame(gauge::ByteView frame);

} // namespace gaugesim
