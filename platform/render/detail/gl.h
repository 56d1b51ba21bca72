#pragma once
// OpenGL 3.3 core entry points, for the window backend's sources only.
#include <GL/glcorearb.h>
