#pragma once

namespace 平台 {

// Whether this build may start threads. A browser page has none unless it is cross-origin isolated
// and built for them; the engine then does on the main thread what a worker would do.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// Whether this is the browser build (a page, WebGL 2, emscripten's file system).
#ifdef LINYE_WEB
inline constexpr bool kWebBuild = true;
#else
inline constexpr bool kWebBuild = false;
#endif

} // namespace 平台
