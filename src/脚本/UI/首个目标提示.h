#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"

class 背包;

// The first goal of a new player, one hint line at a time: fell a tree, pick up, open the backpack,
// craft a wooden knife, equip it, then get ready for the first night: place a campfire, place a
// wall or a tower, and live until morning. Each step passes when the game shows it done. Finished or
// closed with its ×, it never shows again: the step reached is kept in the preferences (the steps
// keep their numbers, so a progress stored before the night steps came reads the same).
class 首个目标提示 : public 平台::Behaviour<首个目标提示> {
  public:
    // The preference holding the step reached; k已完成 once done or dismissed.
    static constexpr const char* k偏好键 = "新手提示进度";
    static constexpr int k已完成 = 100;
    // How long the closing words stay, in real seconds.
    static constexpr float k完成显示秒数 = 3.0f;

    平台::Handle<平台::Text> 文本;
    平台::Handle<平台::Button> 关闭按钮;
    平台::Handle<::背包> 背包;
    // The backpack window ("背包的子级"): open is one of the steps.
    平台::Handle<平台::Object> 背包窗口;
    // The panels that stand over the screen (the backpack window among them).
    std::vector<平台::Handle<平台::Object>> 面板们;
    // Where the line stands (anchored under the middle of the top edge) and its size, with no
    // panel open and while one is: then it keeps to the band under the top bar, clear of the
    // toast lane beside it and of every panel below.
    glm::vec2 平时位置{0.0f, -104.0f}, 平时大小{560.0f, 44.0f};
    glm::vec2 窗口打开位置{-330.0f, -104.0f}, 窗口打开大小{580.0f, 52.0f};

    static const std::vector<std::string>& 步骤文本();
    int 当前步骤() const { return 步骤; }
    // The night's step: the hours that count as night, and the first of the morning.
    static bool 是夜里(int 小时) { return 小时 >= 19 || 小时 < 6; }

    void on_start() override;
    void on_frame() override;
    // The ×: the hints end for good.
    void 关闭();

  private:
    int 步骤 = 0;
    int 起始砍倒数 = 0;
    float 完成剩余 = 0.0f;
    // Set once the clock has shown night while the last step stands: morning then passes it.
    bool 见过夜里 = false;

    bool 已做到(int 第几步);
    int 数量(const std::string& 名称, bool 只算已装备) const;
    // Whether the building registry holds a placed building of one of the kinds.
    static bool 放下了(std::initializer_list<const char*> 种类);
    bool 活到了天亮();
    void 显示当前();
    void 记下(int 值);
};
