// The two ways the game runs: headless fixed-step frames, or a desktop window.
#pragma once

#include "app/options.h"

// Each returns the process exit code.
int runHeadless(const AppOptions& options);
int runWindow(const AppOptions& options);
