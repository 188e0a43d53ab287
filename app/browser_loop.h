// The game in a web page: the page's animation frames drive the frames.
#pragma once

#include "app/options.h"

// Opens the game and hands the frame loop to the browser; returns at once (the exit code of
// opening: nonzero when the window or the first scene failed).
int runBrowser(const AppOptions& options);
