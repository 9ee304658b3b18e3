#pragma once
#include <array>
#include <string>

#include "平台/Engine.h"
#include "平台/render/Light.h"
#include "平台/terrain/Terrain.h"
#include "平台/ui/Text.h"

class 存档批次;

// The game scene's calendar clock: game time in years down to seconds, advanced every frame by the
// truncated frame time, shown in the HUD's three texts, and the sun's colour and strength by hour.
// There are no leap years.
class 时间与季节系统 : public 平台::Behaviour<时间与季节系统> {
  public:
    // The clock whose counters are saved and restored: in the game scene, this one.
    平台::Handle<时间与季节系统> 时间季节;
    平台::Handle<平台::Text> 时间文本;
    平台::Handle<平台::Text> 日期文本;
    平台::Handle<平台::Text> 季节文本;
    int 年 = 1;
    int 月 = 3;
    int 日 = 1;
    int 小时 = 10;
    int 分钟 = 0;
    int 秒 = 0;
    std::array<std::string, 4> 季节名称{"春", "夏", "秋", "冬"};

  private:
    std::array<int, 12> 每月天数{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  public:
    平台::Handle<平台::Light> 太阳光;
    平台::Vec4 白天光色{1.0f, 1.0f, 1.0f, 1.0f};
    平台::Vec4 夜晚光色{0.0f, 0.0f, 1.0f, 1.0f};
    平台::Vec4 黄昏光色{1.0f, 0.7f, 0.0f, 1.0f};
    平台::Vec4 凌晨光色{0.2f, 0.2f, 0.4f, 1.0f};
    float 白天最大强度 = 1.0f;
    float 夜晚最大强度 = 0.1f;
    float 黄昏最大强度 = 0.3f;
    float 凌晨最大强度 = 0.05f;
    // Game seconds per frame are this × frame time × 100, truncated.
    float 时间流速 = 1.0f;

    // The ground whose grass shows the season (found in the scene when unset): fresh green in
    // spring, deep green in summer, ochre in autumn, pale in winter; the second colour is the
    // drier grass of the hilltops. Recoloured only when the season changes, never saved.
    平台::Handle<平台::Terrain> 地形;
    static constexpr std::array<平台::Vec4, 4> 季节草色{{{0.34f, 0.54f, 0.22f, 1.0f},
                                                         {0.22f, 0.40f, 0.15f, 1.0f},
                                                         {0.54f, 0.42f, 0.19f, 1.0f},
                                                         {0.58f, 0.62f, 0.60f, 1.0f}}};
    static constexpr std::array<平台::Vec4, 4> 季节高草色{{{0.46f, 0.58f, 0.26f, 1.0f},
                                                           {0.32f, 0.44f, 0.18f, 1.0f},
                                                           {0.58f, 0.38f, 0.17f, 1.0f},
                                                           {0.68f, 0.71f, 0.74f, 1.0f}}};
    // 0 spring, 1 summer, 2 autumn (and any month outside the calendar), 3 winter.
    int 季节索引() const;

    // Saves the counters of 时间季节 to "时间数据.json" before it returns; false (with an error line)
    // when the write failed.
    bool 存储();
    // The same file handed to a commit (the autosave); logged once it has landed.
    void 交出(存档批次& 批次);

    // Sets the calendar (the developer's time command): each value is clamped into its range with a
    // warning, the seconds start at 0, and the texts and the sun follow at once.
    void 设置时间(int 新年, int 新月, int 新日, int 新小时, int 新分钟);

    // Days of the month (1–12) in this calendar; 0 for a month outside it.
    int 本月天数(int 哪月) const;

    void on_start() override;
    void on_frame() override;

  private:
    void 更新显示();
    static std::string 格式化时间(int 时间);
    std::string 获取季节() const;
    void 更新昼夜效果();
    void 更新季节颜色();
    int 显示的季节 = -1;
    时间与季节系统& 被存储的时钟();
};
