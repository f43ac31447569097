#pragma once

#include <QImage>

namespace ombrel {

// Turns the bright landscape art into dark, warm strokes for the light appearance: every colour
// channel becomes bias - (0.24 R + 0.81 G + 0.08 B) with biases (1.04, 1.028, 1.001), clamped;
// alpha is kept. Works on the sRGB-encoded values QImage holds, so no transfer curves are needed.
// Pure and thread-safe: video frames are inked on the player's threads.
namespace OliveInk {

[[nodiscard]] QImage apply(const QImage &image);

} // namespace OliveInk

} // namespace ombrel
