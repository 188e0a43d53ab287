// Screenshots as PNG files, written for speed: a frame is saved on every scripted or headless
// screenshot, and the encoder's default effort costs more than drawing the frame.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sdl {

// Writes `height` rows of `width` RGBA pixels (8 bits each, `pitch` bytes apart) to `path`.
// False with the reason in `error` when the file cannot be written.
bool writeRgbaPng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch,
                  std::string& error);

}  // namespace platform::sdl
