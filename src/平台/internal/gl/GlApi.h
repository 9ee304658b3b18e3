#pragma once
// The GL entry points: through epoxy on the desktop, which picks ES or desktop GL at run time; a
// browser page has WebGL 2 only, which emscripten's own GLES 3 headers describe exactly.
#ifdef LINYE_WEB
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
