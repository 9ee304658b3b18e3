/*
 * Puts two kinds of news into one banner: dusk, which the frame step detects from the clock, and
 * the night's first enemy, which a caller reports. Both go through 开始显示, so the later one replaces
 * what is showing and restarts the countdown. While it runs, the frame step has the sentence
 * rebuilt from the current positions of player, camera and target; when it ends, the banner is
 * hidden.
 */
#include "脚本/UI/入夜提醒.h"

#include <cmath>
#include <limits>

#include "平台/Log.h"
#include "平台/Time.h"
#include "平台/render/Camera.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

// A template's name from an object's: without every "(Clone)".
std::string 去掉克隆后缀(std::string 名) {
    static const std::string 后缀 = "(Clone)";
    for (auto i = 名.find(后缀); i != std::string::npos; i = 名.find(后缀))
        名.erase(i, 后缀.size());
    return 名;
}

std::string 米数(平台::Vec3 从, 平台::Vec3 到) {
    const float 距 = glm::length(平台::Vec2(到.x - 从.x, 到.z - 从.z));
    return std::to_string(static_cast<int>(std::lround(距))) + " 米";
}

// The player and where the camera looks, level; the player's own facing without a camera.
bool 观察者(平台::Vec3& 位置, 平台::Vec3& 朝前) {
    auto* 玩家 = 平台::engine().find_by_tag("玩家");
    if (!玩家) return false;
    位置 = 玩家->position();
    auto* 摄像机 = 平台::Camera::main();
    朝前 = 摄像机 ? 摄像机->object().forward() : 玩家->forward();
    return true;
}

} // namespace

// The signed angle from straight ahead, positive to the right, picks one of eight 45° sectors.
// Adding 22.5 centres each sector on its direction, and 360 keeps the value positive before the
// remainder. Facing (0, 1) with the target at (1, 0), the angle is 90: 472.5 / 45 floors to 10,
// and 10 % 8 gives 2, 右侧.
std::string 入夜提醒::方位(平台::Vec3 从, 平台::Vec3 到, 平台::Vec3 朝前) {
    平台::Vec2 前(朝前.x, 朝前.z);
    // A view straight up or down has no level part, and normalizing it would divide by zero; +z
    // stands in.
    if (glm::length(前) < 1e-4f) 前 = {0.0f, 1.0f};
    前 = glm::normalize(前);
    // Left-handed, y up: the right of a level forward (x, z) is (z, −x).
    const 平台::Vec2 右(前.y, -前.x);
    const 平台::Vec2 向(到.x - 从.x, 到.z - 从.z);
    const float 角 = std::atan2(glm::dot(向, 右), glm::dot(向, 前)) * 180.0f / 3.14159265f;
    static const char* const 八方[] = {"前方", "右前方", "右侧", "右后方",
                                       "后方", "左后方", "左侧", "左前方"};
    const int 格 = static_cast<int>(std::floor((角 + 360.0f + 22.5f) / 45.0f)) % 8;
    return 八方[格];
}

std::optional<平台::Vec3> 入夜提醒::最近的火堆(平台::Vec3 从) {
    auto* 注册表 = 建筑物管理器::单列.get();
    if (!注册表) return std::nullopt;
    std::optional<平台::Vec3> 最近;
    float 最近距 = std::numeric_limits<float>::max();
    for (const auto& 记录 : 注册表->建筑物数据) {
        if (去掉克隆后缀(记录.建筑物类型) != "木火堆") continue;
        const 平台::Vec3 处 = 记录.自己 ? 记录.自己->position() : 记录.位置;
        const float 距 = glm::length(处 - 从);
        if (距 < 最近距) {
            最近距 = 距;
            最近 = 处;
        }
    }
    return 最近;
}

std::string 入夜提醒::黄昏文本(平台::Vec3 从, 平台::Vec3 朝前) {
    const auto 火堆 = 最近的火堆(从);
    if (!火堆) return "天快黑了！还没有火堆：快做一个木火堆放下";
    if (glm::length(平台::Vec2(火堆->x - 从.x, 火堆->z - 从.z)) < k身边距离)
        return "天快黑了！守在火堆旁，敌人来了就打退它们";
    return "天快黑了！最近的火堆在你" + 方位(从, *火堆, 朝前) + " " + 米数(从, *火堆) + "，快回去";
}

std::string 入夜提醒::来敌文本(const std::string& 名称, 平台::Vec3 从, 平台::Vec3 到, 平台::Vec3 朝前) {
    return 名称 + "来了！在你" + 方位(从, 到, 朝前) + " " + 米数(从, 到);
}

void 入夜提醒::on_start() {
    if (横幅) 横幅->set_active(false);
}

void 入夜提醒::开始显示(种类 什么, float 秒数) {
    显示 = 什么;
    剩余 = 秒数;
    if (横幅) 横幅->set_active(true);
    更新文本();
}

void 入夜提醒::有敌人来了(平台::Object& 来的) {
    // The flag holds until on_frame clears it in the day's hours, so later arrivals leave the
    // banner alone.
    if (本夜报过) return;
    本夜报过 = true;
    敌人 = 平台::Handle<平台::Object>(&来的);
    敌人名称 = 去掉克隆后缀(来的.name());
    平台::Log::info("夜里的第一个敌人来了：" + 敌人名称);
    开始显示(种类::来敌, k来敌显示秒数);
}

void 入夜提醒::更新文本() {
    if (!文本) return;
    平台::Vec3 从, 朝前;
    if (!观察者(从, 朝前)) return;
    if (显示 == 种类::黄昏) {
        文本->set_text(黄昏文本(从, 朝前));
    } else if (显示 == 种类::来敌) {
        // A creature gone back to the pool keeps the words it was announced with.
        if (敌人 && 敌人->active_in_hierarchy())
            文本->set_text(来敌文本(敌人名称, 从, 敌人->position(), 朝前));
    }
}

void 入夜提醒::on_frame() {
    if (auto* 钟 = 时钟.get()) {
        // A day's hours clear the night's announcement for the next night.
        if (钟->小时 >= 7 && 钟->小时 <= 18) 本夜报过 = false;
        // True from 17:30 through 18:59, so a clock that skips past 17:30 still brings the
        // warning; the date check below keeps it to once a day.
        const bool 黄昏 = (钟->小时 == k提醒小时 && 钟->分钟 >= k提醒分钟) || 钟->小时 == k提醒小时 + 1;
        // Year 1, month 3, day 5 becomes 10305.
        const long long 今天 = (static_cast<long long>(钟->年) * 100 + 钟->月) * 100 + 钟->日;
        if (黄昏 && 今天 != 提醒过的日) {
            提醒过的日 = 今天;
            平台::Log::info("天快黑了的提醒已显示");
            开始显示(种类::黄昏, k黄昏显示秒数);
        }
    }
    if (显示 == 种类::无) return;
    剩余 -= 平台::Time::real_delta();
    if (剩余 <= 0.0f) {
        显示 = 种类::无;
        if (横幅) 横幅->set_active(false);
        return;
    }
    更新文本();
}
