#include "内容/场景.h"
#include "内容/界面工具.h"

#include <cstdlib>
#include <string>

#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "脚本/加载管理.h"
#include "脚本/广告管理/AdsManager.h"

namespace 内容 {

using 界面::元素;
using 界面::铺满;
using 界面::文字;
using 界面::图片;
namespace {

// The advertising identifier and test mode are per-deployment settings: assets/广告设置.json,
// overridden by LINYE_ADS_GAME_ID and LINYE_ADS_TEST_MODE (0/1) of the environment.
void 读取广告设置(AdsManager& 广告) {
    const std::string 路径 = 物品目录::资源目录() + "/广告设置.json";
    if (auto 文本 = 平台::Storage::read_text(路径)) {
        auto 解析 = 平台::parse_json(*文本);
        if (!解析 || !解析.value->is_object()) {
            平台::Log::warn("广告设置文件已损坏，使用默认设置：" + 路径);
        } else {
            const auto& 根 = *解析.value;
            if (auto it = 根.find("gameID"); it != 根.end() && it->is_string())
                广告.gameID = it->get<std::string>();
            if (auto it = 根.find("testMode"); it != 根.end() && it->is_boolean())
                广告.testMode = it->get<bool>();
        }
    } else {
        平台::Log::warn("没有找到广告设置文件：" + 路径);
    }
    if (const char* 值 = std::getenv("LINYE_ADS_GAME_ID")) 广告.gameID = 值;
    if (const char* 值 = std::getenv("LINYE_ADS_TEST_MODE")) 广告.testMode = std::string(值) != "0";
}

} // namespace

void 构建启动场景() {
    auto& 引擎 = 平台::engine();
    auto* 加载 = 引擎.create("加载管理")->add_component<加载管理>();
    读取广告设置(*引擎.create("广告管理")->add_component<AdsManager>());

    auto* 画布 = 引擎.create("画布");
    auto* 画布组件 = 画布->add_component<平台::Canvas>();
    画布组件->set_scale_mode(平台::Canvas::ScaleMode::ScaleWithScreenSize);
    画布组件->set_reference_resolution({1280.0f, 720.0f});
    平台::RectTransform::of(*画布);

    // The loading screen covers the screen; the routine shows it and fills bar and percentage.
    auto* 背景 = 引擎.create("背景", 画布);
    auto& 背景矩形 = 平台::RectTransform::of(*背景);
    背景矩形.set_anchors({0, 0}, {1, 1});
    背景矩形.set_size_delta({0, 0});
    背景->add_component<平台::Image>()->set_color({0.05f, 0.07f, 0.06f, 1});
    文字(元素("标题", 背景, {0.5f, 0.5f}, {0, 80}, {600, 60}), "正在加载", 40);
    auto* 进度条对象 = 元素("进度条", 背景, {0.5f, 0.5f}, {0, 0}, {800, 24});
    进度条对象->add_component<平台::Image>()->set_color({0.2f, 0.2f, 0.2f, 1});
    auto* 填充 = 引擎.create("填充", 进度条对象);
    auto& 填充矩形 = 平台::RectTransform::of(*填充);
    填充矩形.set_size_delta({0, 0});
    填充->add_component<平台::Image>()->set_color({0.35f, 0.75f, 0.35f, 1});
    auto* 进度条 = 进度条对象->add_component<平台::Slider>();
    进度条->set_range(0.0f, 1.0f);
    进度条->set_interactable(false);
    进度条->set_fill_rect(&填充矩形);
    文字(元素("文本", 背景, {0.5f, 0.5f}, {0, -50}, {300, 40}), "0%", 28);

    加载->背景 = 平台::Handle<平台::Object>(背景);
}

} // namespace 内容
