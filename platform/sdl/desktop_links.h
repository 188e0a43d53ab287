// Opening web and store links on a desktop with its own handler (xdg-open).
#pragma once

#include <string>

#include "engine/core/services.h"

namespace platform::sdl {

// Opens links with the desktop's handler (xdg-open), passing the URL as one argument with no
// shell in between. Only web and store links are opened; anything else is logged and dropped.
class DesktopLinks : public engine::RecordingLinks {
  public:
    void open(const std::string& url) override;
    static bool isOpenable(const std::string& url);
};

}  // namespace platform::sdl
