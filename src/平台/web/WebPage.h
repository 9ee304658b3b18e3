#pragma once

namespace 平台 {

// The game as a browser page: the save directory lives in the browser's storage (IndexedDB through
// emscripten's file system, mounted and read back by the page before the game starts), and the page
// tells the game when it is hidden or closed. Does nothing outside a browser build.
class WebPage {
  public:
    // Copies the file system's state to the browser's storage. A copy already under way is followed
    // by one more, so the last commit is never left out.
    static void sync_storage();
    // End of each frame: the writer's due writes on the main thread, the log to its file, and a copy
    // to the browser's storage when anything was written.
    static void end_of_frame();
    // The page is hidden or closing (visibilitychange, pagehide): a phone's browser may end it
    // without another frame, so the game saves as on going to the background, everything waiting
    // is written and copied at once.
    static void page_hidden();
    // The page is shown again.
    static void page_shown();
};

} // namespace 平台
