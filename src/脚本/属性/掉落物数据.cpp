/*
 * Turns a drop list into pickups in two stages: a roll yields one template per pickup, then
 * placement asks the shared pool for an object at a point. 掉落 uses a single point, while 环形掉落 asks
 * 掉落环 for as many points as were rolled. Scaling rewrites the list in place, so it belongs before
 * the roll, and a second call would scale again.
 */
#include "脚本/属性/掉落物数据.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "脚本/属性/掉落环.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"

void 掉落物数据::调整掉落物数据(std::vector<掉落物数据>& 列表, float 高度缩放) {
    for (auto& 项 : 列表) {
        // With a scale of 1.5, counts 1 and 3 become 1.5 and 4.5, which round to 2 and 4.
        项.最小掉落数量 =
            平台::MathUtil::round_half_even_to_int(static_cast<double>(高度缩放) * 项.最小掉落数量);
        项.最大掉落数量 =
            平台::MathUtil::round_half_even_to_int(static_cast<double>(高度缩放) * 项.最大掉落数量);
        项.最小掉落数量 = std::min(项.最小掉落数量, 项.最大掉落数量);
    }
}

std::vector<平台::Object*> 掉落物数据::掷骰(const std::vector<掉落物数据>& 列表) {
    std::vector<平台::Object*> 模板;
    for (const auto& 项 : 列表) {
        const float r = 平台::Random::value();
        // Written as a negation so that a NaN chance drops nothing.
        if (!(项.掉落几率 >= r)) continue;
        // The + 1 lets the maximum itself come up: 2 to 4 is asked for as (2, 5).
        const int n = 平台::Random::range_int(项.最小掉落数量, 项.最大掉落数量 + 1);
        for (int i = 0; i < n; ++i)
            模板.push_back(项.掉落物.get());
    }
    return 模板;
}

std::vector<平台::Object*> 掉落物数据::放置(const std::vector<平台::Object*>& 模板,
                                            const std::vector<平台::Vec3>& 点) {
    std::vector<平台::Object*> 出;
    if (模板.empty() || 点.empty()) return 出;
    auto* 池 = 对象池::单列.get();
    if (!池) {
        平台::Log::warn("没有对象池，掉落物无法生成");
        return 出;
    }
    // The early return on empty 点 keeps size() - 1 from wrapping. Refused pickups are skipped, so
    // results may not line up with 模板 by index.
    for (std::size_t i = 0; i < 模板.size(); ++i)
        if (auto* o = 池->获取对象(模板[i], 点[std::min(i, 点.size() - 1)], 平台::Quat(1, 0, 0, 0)))
            出.push_back(o);
    return 出;
}

int 掉落物数据::掉落(const std::vector<掉落物数据>& 列表, 平台::Vec3 掉落点) {
    return static_cast<int>(放置(掷骰(列表), {掉落点}).size());
}

std::vector<平台::Object*> 掉落物数据::环形掉落(const std::vector<掉落物数据>& 列表,
                                                const 平台::Object& 来源) {
    const auto 模板 = 掷骰(列表);
    const float 相位 = 平台::Random::range_float(0.0f, 2.0f * std::numbers::pi_v<float>);
    auto 出 = 放置(模板, 掉落环::落点(来源, static_cast<int>(模板.size()), 相位));
    平台::Log::info(来源.name() + " 掉落：" + (出.empty() ? std::string("无") : 清单(出)));
    return 出;
}

std::string 掉落物数据::清单(const std::vector<平台::Object*>& 掉落物) {
    std::vector<std::pair<std::string, int>> 数;
    for (auto* o : 掉落物) {
        auto* 交互 = o ? o->get_component<物品交互>() : nullptr;
        const std::string 名 = 交互 ? 交互->物品名称 : (o ? o->name() : "");
        // A linear search over a vector keeps first-appearance order, which a map would lose.
        auto it = std::find_if(数.begin(), 数.end(), [&](const auto& e) { return e.first == 名; });
        if (it == 数.end())
            数.emplace_back(名, 1);
        else
            ++it->second;
    }
    std::string 文;
    for (const auto& [名, n] : 数)
        文 += (文.empty() ? "" : " ") + 名 + "×" + std::to_string(n);
    return 文;
}
