#pragma once
#include <cstdint>

namespace 平台 {

// A digest of everything the 3D pass draws from: the screen size, the camera that would be used
// (its view and projection), the sun's environment and shadow switch, and every visible renderer
// with its placement, mesh, material, colour and shadow switch. Two equal digests mean the 3D
// frame would come out the same, so a paused screen can show the frame it already has. It costs
// one pass over the visible renderers, far less than drawing them.
std::uint64_t scene_fingerprint();

} // namespace 平台
