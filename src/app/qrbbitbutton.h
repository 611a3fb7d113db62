#pragma once
// The picture button lives with the windows below the frame (the play window uses it too).
#include "display/qrbbitbutton.h"
