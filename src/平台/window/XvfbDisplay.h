#pragma once
#include <memory>
#include <string>

namespace 平台 {

// A private virtual X server for windowed tests and benchmarks: starts Xvfb, points DISPLAY at
// it and stops it again when destroyed.
class XvfbDisplay {
  public:
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // None (with the reason in why) when Xvfb is not installed or does not come up.
    static std::unique_ptr<XvfbDisplay> start(int width, int height, std::string& why);
    const std::string& display() const { return display_; }

  private:
    XvfbDisplay() = default;
    int pid_ = -1;
    std::string display_;
    std::string previous_;
    bool had_previous_ = false;
};

} // namespace 平台
