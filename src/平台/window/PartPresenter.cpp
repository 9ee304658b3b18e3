#include "平台/window/PartPresenter.h"

#include <string_view>

#include <dlfcn.h>

#include "平台/Log.h"
#include "平台/Platform.h"

namespace 平台 {

namespace {
// Only libraries the window already loaded are asked: when the context is not a GLX one (EGL, no
// X server), libGL is not there, or reports no current GLX context, and nothing is used.
void* loaded(const char* name) {
    // A page has no shared libraries (emscripten aborts on any dlopen) and no GLX.
    if constexpr (kWebBuild) return nullptr;
    return dlopen(name, RTLD_NOW | RTLD_NOLOAD);
}
template <class F> F symbol(void* lib, const char* name) {
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}
bool has_word(const char* list, std::string_view word) {
    if (!list) return false;
    std::string_view all(list);
    for (std::size_t at = all.find(word); at != std::string_view::npos; at = all.find(word, at + 1)) {
        const bool starts = at == 0 || all[at - 1] == ' ';
        const std::size_t end = at + word.size();
        if (starts && (end == all.size() || all[end] == ' ')) return true;
    }
    return false;
}
} // namespace

PartPresenter::PartPresenter() {
    void* gl = loaded("libGL.so.1");
    if (!gl) gl = loaded("libGLX.so.0");
    using GetContext = void* (*)();
    using GetDisplay = void* (*)();
    using GetDrawable = unsigned long (*)();
    using QueryExtensions = const char* (*)(void*, int);
    using GetProc = void (*(*)(const unsigned char*))();
    auto get_context = symbol<GetContext>(gl, "glXGetCurrentContext");
    auto get_display = symbol<GetDisplay>(gl, "glXGetCurrentDisplay");
    auto get_drawable = symbol<GetDrawable>(gl, "glXGetCurrentDrawable");
    auto query = symbol<QueryExtensions>(gl, "glXQueryExtensionsString");
    auto get_proc = symbol<GetProc>(gl, "glXGetProcAddressARB");
    if (!get_context || !get_display || !get_drawable || !query || !get_proc || !get_context()) return;
    void* display = get_display();
    const unsigned long drawable = get_drawable();
    if (!display || !drawable) return;
    using DefaultScreen = int (*)(void*);
    auto default_screen = symbol<DefaultScreen>(loaded("libX11.so.6"), "XDefaultScreen");
    const int screen = default_screen ? default_screen(display) : 0;
    // The extension list has to be asked first, because glXGetProcAddressARB may return a non-null
    // pointer even for a function the driver does not support.
    if (!has_word(query(display, screen), "GLX_MESA_copy_sub_buffer")) return;
    auto copy = reinterpret_cast<CopySubBuffer>(
        get_proc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    if (!copy) return;
    copy_ = copy;
    display_ = display;
    drawable_ = drawable;
    Log::debug("窗口可以只呈现改动的部分（GLX_MESA_copy_sub_buffer）");
}

// An empty rectangle also gives false, with nothing copied.
bool PartPresenter::present(int x, int y, int w, int h) const {
    if (!copy_ || w <= 0 || h <= 0) return false;
    copy_(display_, drawable_, x, y, w, h);
    return true;
}

} // namespace 平台
