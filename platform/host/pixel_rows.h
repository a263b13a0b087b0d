// The GDI stand-in's inner loops over one row of pixels: the 24-to-32-bit
// expansion and the premultiplied blend, on the processor's vector
// instructions where it has them. Both give exactly the pixels pixman gives.
#pragma once
#include <cstdint>

namespace host {

// 24-bit BGR pixels into 32-bit BGRA, opaque.
void ExpandRow24(const uint8_t* in, uint32_t* out, int count);

// True when BlendRowOver runs on vector instructions; otherwise pixman's own
// blend is the faster one.
bool FastBlendAvailable();
// Premultiplied source over destination, each channel (alpha included)
// d = min(255, s + d * (255 - sa) / 255), the division rounded as pixman
// rounds it. The rows must not overlap.
void BlendRowOver(const uint32_t* src, uint32_t* dst, int count);

}  // namespace host
