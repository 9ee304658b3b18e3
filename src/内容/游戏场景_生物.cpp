#include "内容/游戏场景构建.h"
#include "内容/界面工具.h"

#include "内容/开发者命令.h"
#include "内容/生物模板.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/render/Light.h"
#include "平台/terrain/Terrain.h"
#include "平台/ui/Text.h"
#include "脚本/存储/数据链接.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "脚本/生物管理器.h"

namespace 内容 {

using 界面::元素;
using 界面::图片;
using 界面::文字;

namespace {

// The time, date and season in one strip of the HUD's top row, between the bars and the buttons.
void 构建时间面板(平台::Object* 画布, 时间与季节系统& 钟) {
    auto* 面板 = 元素("时间面板", 画布, {0.0f, 1.0f}, {535, -40}, {400, 52});
    图片(面板, {0.0f, 0.0f, 0.0f, 0.35f})->set_pointer_target(false);
    钟.时间文本 =
        平台::Handle<平台::Text>(文字(元素("时间文本", 面板, {0.5f, 0.5f}, {-125, 0}, {130, 44}), "", 26));
    钟.日期文本 =
        平台::Handle<平台::Text>(文字(元素("日期文本", 面板, {0.5f, 0.5f}, {35, 0}, {180, 44}), "", 26));
    钟.季节文本 =
        平台::Handle<平台::Text>(文字(元素("季节文本", 面板, {0.5f, 0.5f}, {165, 0}, {50, 44}), "", 26));
}

} // namespace

// The calendar clock with its HUD texts and the sun, and the creature spawner with its parent.
void 构建时间与生物(游戏场景上下文& 上下文) {
    auto& 引擎 = 平台::engine();
    生物模板::确保已创建();

    auto* 钟 = 引擎.create("时间与季节系统")->add_component<时间与季节系统>();
    钟->时间季节 = 平台::Handle<时间与季节系统>(钟);
    if (auto* 太阳 = 引擎.find_by_name("太阳"))
        钟->太阳光 = 平台::Handle<平台::Light>(太阳->get_component<平台::Light>());
    if (上下文.画布)
        构建时间面板(上下文.画布, *钟);
    else
        平台::Log::error("游戏场景缺少画布，时间不会显示");
    if (上下文.链接) 上下文.链接->时间与季节系统 = 平台::Handle<时间与季节系统>(钟);
    // The developer's `dev time` sets this clock; a day the month lacks is refused, not clamped.
    设置时钟设定器(
        [时钟 = 平台::Handle<时间与季节系统>(钟)](int 年, int 月, int 日, int 时, int 分) -> std::string {
            auto* c = 时钟.get();
            if (!c) return "游戏里没有日历时钟";
            if (const int 天数 = c->本月天数(月); 日 > 天数)
                return std::to_string(月) + "月只有 " + std::to_string(天数) + " 天";
            c->设置时间(年, 月, 日, 时, 分);
            return "";
        });

    auto* 管理 = 引擎.create("生物管理器")->add_component<生物管理器>();
    管理->中立生物 = {平台::Handle<平台::Object>(生物模板::鹿()),
                      平台::Handle<平台::Object>(生物模板::野猪())};
    管理->主动生物 = {平台::Handle<平台::Object>(生物模板::僵尸())};
    管理->BOSS = {平台::Handle<平台::Object>(生物模板::暗黑骑士())};
    管理->时间 = 平台::Handle<时间与季节系统>(钟);
    管理->中立生物父物体 = 平台::Handle<平台::Object>(引擎.create("生物父物体"));
    if (auto* 地形 = 引擎.find_by_name("地形"))
        管理->地形 = 平台::Handle<平台::Terrain>(地形->get_component<平台::Terrain>());
    管理->是否可以出敌人 = true;
    管理->生物生成间隔 = 15.0f;
    管理->生成半径 = 20.0f;
}

} // namespace 内容
