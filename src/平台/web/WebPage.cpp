/*
 * Gets saved data written out and copied to the browser's storage. Each frame's end writes what is
 * due, then starts a copy only if the writer's attempt count differs from the one noted at the
 * last copy; hiding the page flushes and copies regardless. Outside a browser build every method
 * is empty.
 */
#include "平台/web/WebPage.h"

#ifdef LINYE_WEB
#include <emscripten.h>

#include "平台/BackgroundWriter.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Preferences.h"

namespace 平台 {

namespace {
bool& hidden() {
    static bool h = false;
    return h;
}
std::uint64_t& attempts_synced() {
    static std::uint64_t n = 0;
    return n;
}
} // namespace

void WebPage::sync_storage() {
    // Noted before the script runs, so a later attempt changes the count and end_of_frame copies
    // again.
    attempts_synced() = BackgroundWriter::get().attempts();
    // The page's script owns the copy (linye.html): it knows whether one is under way.
    EM_ASM({
        if (Module.linyeSyncStorage) Module.linyeSyncStorage();
    });
}

void WebPage::end_of_frame() {
    auto& writer = BackgroundWriter::get();
    writer.write_due();
    Log::flush();
    if (writer.attempts() != attempts_synced()) sync_storage();
}

void WebPage::page_hidden() {
    // A second report of the same hiding is dropped until page_shown clears the flag.
    if (hidden()) return;
    hidden() = true;
    Log::info("页面已隐藏，立即存档");
    Engine::get().notify_app_event(Engine::AppEvent::Background);
    Preferences::flush_if_dirty();
    BackgroundWriter::get().flush();
    Log::flush();
    sync_storage();
}

void WebPage::page_shown() {
    hidden() = false;
}

} // namespace 平台

// Called by the page's script.
extern "C" {
EMSCRIPTEN_KEEPALIVE void linye_page_hidden() {
    平台::WebPage::page_hidden();
}
EMSCRIPTEN_KEEPALIVE void linye_page_shown() {
    平台::WebPage::page_shown();
}
}

#else

namespace 平台 {
void WebPage::sync_storage() {}
void WebPage::end_of_frame() {}
void WebPage::page_hidden() {}
void WebPage::page_shown() {}
} // namespace 平台

#endif
