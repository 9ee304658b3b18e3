#pragma once
#include <optional>
#include <string>

#include "平台/Engine.h"
#include "平台/ui/Text.h"

class 时间与季节系统;

// Gets the player ready for the night. At 17:30 game time a banner says night is near and where
// the nearest placed campfire lies from the player (or that there is none yet); the first hostile
// creature of a night is announced with where it stands. The words follow the player and the camera
// while the banner shows; it shows for a few real seconds. Nothing here changes the night itself.
class 入夜提醒 : public 平台::Behaviour<入夜提醒> {
  public:
    static constexpr int k提醒小时 = 17;
    static constexpr int k提醒分钟 = 30;
    static constexpr float k黄昏显示秒数 = 12.0f;
    static constexpr float k来敌显示秒数 = 6.0f;
    // Closer than this, the campfire is "here".
    static constexpr float k身边距离 = 4.0f;

    enum class 种类 { 无, 黄昏, 来敌 };

    // The banner, shown and hidden; its text.
    平台::Handle<平台::Object> 横幅;
    平台::Handle<平台::Text> 文本;
    平台::Handle<时间与季节系统> 时钟;

    // Where 到 lies from 从 for someone looking along 朝前 (only its level part counts): 前方,
    // 右前方, 右侧, 右后方, 后方, 左后方, 左侧 or 左前方.
    static std::string 方位(平台::Vec3 从, 平台::Vec3 到, 平台::Vec3 朝前);
    // The position of the placed campfire nearest to 从, if any stands.
    static std::optional<平台::Vec3> 最近的火堆(平台::Vec3 从);
    // The dusk words for a player at 从 looking along 朝前.
    static std::string 黄昏文本(平台::Vec3 从, 平台::Vec3 朝前);
    // The arrival words for a creature of that template at 到.
    static std::string 来敌文本(const std::string& 名称, 平台::Vec3 从, 平台::Vec3 到, 平台::Vec3 朝前);

    // A hostile creature came (the creature manager tells): the first of a night is announced.
    void 有敌人来了(平台::Object& 敌人);
    种类 正在显示() const { return 显示; }

    void on_start() override;
    void on_frame() override;

  private:
    种类 显示 = 种类::无;
    float 剩余 = 0.0f;
    // Year, month and day of the last dusk warning, as one number.
    long long 提醒过的日 = -1;
    bool 本夜报过 = false;
    平台::Handle<平台::Object> 敌人;
    std::string 敌人名称;

    void 开始显示(种类 什么, float 秒数);
    void 更新文本();
};
