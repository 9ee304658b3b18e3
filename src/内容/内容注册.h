#pragma once
#include "平台/App.h"

namespace 内容 {

// Registers the scenes, templates, resources and item catalogue, and installs the window,
// headless and script layers into the application hooks.
void 注册内容(const 平台::AppOptions& 选项);

} // namespace 内容
