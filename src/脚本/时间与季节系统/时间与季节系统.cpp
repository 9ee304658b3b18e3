#include "脚本/时间与季节系统/时间与季节系统.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Time.h"
#include "脚本/存储/新游戏.h"
#include "脚本/时间与季节系统/时间与天气.h"

namespace {

float 混合(float a, float b, float t) {
    return a + (b - a) * t;
}

平台::Vec4 混合(const 平台::Vec4& a, const 平台::Vec4& b, float t) {
    return a + (b - a) * t;
}

} // namespace

时间与季节系统& 时间与季节系统::被存储的时钟() {
    if (auto* 钟 = 时间季节.get()) return *钟;
    return *this;
}

bool 时间与季节系统::存储() {
    时间与天气 记录;
    return 记录.存储时间(被存储的时钟());
}

void 时间与季节系统::交出(存档批次& 批次) {
    时间与天气 记录;
    记录.交出(被存储的时钟(), 批次);
}

int 时间与季节系统::本月天数(int 哪月) const {
    if (哪月 < 1 || 哪月 > 12) return 0;
    return 每月天数[static_cast<std::size_t>(哪月 - 1)];
}

void 时间与季节系统::on_start() {
    if (!时间季节) {
        平台::Log::warn("时间与季节系统没有设置时间季节，使用自身");
        时间季节 = self();
    }
    auto* 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        时间与天气 记录;
        记录.读取时间(被存储的时钟());
    }
    if (!太阳光) 太阳光 = 平台::Handle<平台::Light>(平台::Light::first());
    if (!地形) 地形 = 平台::Handle<平台::Terrain>(平台::engine().find_component<平台::Terrain>());
    更新显示();
}

void 时间与季节系统::on_frame() {
    // Truncated every frame: at 60 frames per second one game second per frame, one game minute
    // per real second; a frame under a hundredth of a second adds nothing.
    秒 += static_cast<int>(时间流速 * 平台::Time::delta() * 100.0f);
    // At most one minute passes per frame; the seconds over 60 are dropped.
    if (秒 > 59) {
        分钟 += 1;
        秒 = 0;
    }
    if (分钟 > 59) {
        小时 += 1;
        分钟 = 0;
    }
    if (小时 > 23) {
        日 += 1;
        小时 = 0;
    }
    // Tested every frame, not only when the day changed. A month outside the calendar (set by
    // hand: the file's values are clamped on reading) has no length and never rolls the day.
    if (const int 天数 = 本月天数(月); 天数 > 0 && 天数 < 日) {
        月 += 1;
        日 = 1;
    }
    if (月 >= 13) {
        年 += 1;
        月 = 1;
    }
    更新显示();
    更新昼夜效果();
}

void 时间与季节系统::设置时间(int 新年, int 新月, int 新日, int 新小时, int 新分钟) {
    auto 夹紧 = [](int 值, int 下限, int 上限, const char* 名称) {
        const int 结果 = std::clamp(值, 下限, 上限);
        if (结果 != 值)
            平台::Log::warn(std::string("设置时间：") + 名称 + " " + std::to_string(值) +
                            " 超出范围，已改为 " + std::to_string(结果));
        return 结果;
    };
    年 = 夹紧(新年, 1, std::max(新年, 1), "年");
    月 = 夹紧(新月, 1, 12, "月");
    日 = 夹紧(新日, 1, 本月天数(月), "日");
    小时 = 夹紧(新小时, 0, 23, "小时");
    分钟 = 夹紧(新分钟, 0, 59, "分钟");
    秒 = 0;
    平台::Log::info("时间已设置为 " + std::to_string(年) + "年 " + std::to_string(月) + "月 " +
                    std::to_string(日) + "日 " + 格式化时间(小时) + ":" + 格式化时间(分钟) + ":00");
    更新显示();
    更新昼夜效果();
}

void 时间与季节系统::更新显示() {
    if (auto* t = 时间文本.get())
        t->set_text(格式化时间(小时) + ":" + 格式化时间(分钟) + ":" + 格式化时间(秒));
    if (auto* t = 日期文本.get())
        t->set_text(std::to_string(年) + "年 " + std::to_string(月) + "月 " + std::to_string(日) + "日");
    if (auto* t = 季节文本.get()) t->set_text(获取季节());
    更新季节颜色();
}

void 时间与季节系统::更新季节颜色() {
    const int 季 = 季节索引();
    if (季 == 显示的季节) return;
    auto* 地 = 地形.get();
    if (!地) return;
    显示的季节 = 季;
    地->set_grass(季节草色[static_cast<std::size_t>(季)], 季节高草色[static_cast<std::size_t>(季)]);
}

std::string 时间与季节系统::格式化时间(int 时间) {
    std::string 文本 = 时间 > 9 ? "" : "0";
    文本 += std::to_string(时间);
    return 文本;
}

std::string 时间与季节系统::获取季节() const {
    return 季节名称[static_cast<std::size_t>(季节索引())];
}

int 时间与季节系统::季节索引() const {
    int 索引 = 2; // autumn, and any month outside the calendar
    switch (月) {
    case 12:
    case 1:
    case 2:
        索引 = 3;
        break;
    case 3:
    case 4:
    case 5:
        索引 = 0;
        break;
    case 6:
    case 7:
    case 8:
        索引 = 1;
        break;
    default:
        break;
    }
    return 索引;
}

void 时间与季节系统::更新昼夜效果() {
    auto* 光 = 太阳光.get();
    if (!光) return;
    // The integer hour alone decides; minutes and seconds play no part.
    if (小时 >= 0 && 小时 <= 5) {
        光->intensity = 凌晨最大强度;
        光->color = 凌晨光色;
    } else if (小时 >= 6 && 小时 <= 8) {
        const float t = std::clamp((static_cast<float>(小时) - 6.0f) / 3.0f, 0.0f, 1.0f);
        // Dawn rises from darkness, not from the small hours' glow.
        光->intensity = 白天最大强度 * t;
        光->color = 混合(凌晨光色, 白天光色, t);
    } else if (小时 >= 9 && 小时 <= 16) {
        光->intensity = 白天最大强度;
        光->color = 白天光色;
    } else if (小时 >= 17 && 小时 <= 18) {
        const float t = std::clamp((static_cast<float>(小时) - 17.0f) * 0.5f, 0.0f, 1.0f);
        光->intensity = 混合(白天最大强度, 黄昏最大强度, t);
        光->color = 混合(白天光色, 黄昏光色, t);
    } else {
        光->intensity = 夜晚最大强度;
        光->color = 夜晚光色;
    }
}
