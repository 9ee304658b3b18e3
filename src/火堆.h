#pragma once
#include <string>

#include "平台/Engine.h"

// A placed campfire: it burns for its lifetime in game time and then disappears with its building
// record. The record mirrors the remaining time every frame, so a continue picks it up where the
// save left it. When the campfire goes, the button that opens the cooking panel is hidden.
class 火堆 : public 平台::Behaviour<火堆> {
  public:
    // The id of its building record: set by build mode on placing and by the registry on rebuilding.
    std::string 火堆ID;
    // Remaining lifetime in seconds of game time.
    float 销毁时间 = 300.0f;

    void 销毁方法();

    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

    // Whether the text is a version 4 UUID as the game makes them (8-4-4-4-12 lowercase hex digits).
    static bool 是UUID(const std::string& 文本);

  private:
    平台::Routine 销毁();
    void 更新建筑物数据销毁时间();
};
