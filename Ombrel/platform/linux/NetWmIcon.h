#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace ombrel::platform {

// No window icon is taken wider or taller than this.
inline constexpr std::uint32_t kMaxWindowIconSide = 1024;
// How much of a window's icon property is read, in 32-bit values: one image of the largest size
// with its header. The images of a longer value that end before this are still used.
inline constexpr std::uint32_t kMaxWindowIconValues = 2 + kMaxWindowIconSide * kMaxWindowIconSide;

// The images of a _NET_WM_ICON value: images one after another, each its width, its height and
// then width * height non-premultiplied ARGB pixels, row by row. The value comes from another
// program, so it is read in order and reading stops at the first image whose width or height is
// zero or over kMaxWindowIconSide, or whose pixels run past the end of the value; the images
// before it are kept. A tail too short for an image's header is ignored.
[[nodiscard]] std::vector<QImage> windowIconImages(std::span<const std::uint32_t> value);

// Every image of the value in one icon, which picks the size nearest to the one asked for; null
// when the value holds no usable image.
[[nodiscard]] QIcon windowIcon(std::span<const std::uint32_t> value);

} // namespace ombrel::platform
