// Every screen-space UI header in one include, for scene files.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/transparency_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
