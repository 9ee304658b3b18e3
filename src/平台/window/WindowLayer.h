#pragma once

namespace 平台 {

// Installs the windowed layer into the application hooks: opening the window (with the
// renderer), frame pacing and screenshots. Headless runs keep the screen size of --window.
void install_window_layer();

} // namespace 平台
