// The item icons drawn in code: every item of the shipped catalogue has its own picture, no two
// alike even shrunk to the 48 px a grid cell shows, and a name nobody drew still gets a tile.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "内容/物品图标.h"
#include "平台/Resources.h"

namespace {

using 内容::物品目录;

// The icon shrunk to side × side by averaging (premultiplied, so a transparent ground stays black).
std::vector<float> 缩小(const 平台::Sprite& s, int 边) {
    std::vector<float> 出(static_cast<std::size_t>(边) * 边 * 4, 0.0f);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
            const float a = s.rgba[i + 3] / 255.0f;
            const std::size_t o = (static_cast<std::size_t>(y * 边 / s.height) * 边 + x * 边 / s.width) * 4;
            for (int k = 0; k < 3; ++k)
                出[o + k] += s.rgba[i + k] / 255.0f * a;
            出[o + 3] += a;
        }
    const float 份 = static_cast<float>(s.width * s.height) / (边 * 边);
    for (auto& v : 出)
        v /= 份;
    return 出;
}

float 平均差(const std::vector<float>& a, const std::vector<float>& b) {
    double 和 = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        和 += std::abs(a[i] - b[i]);
    return static_cast<float>(和 / a.size());
}

class 物品图标测试 : public 测试::EngineTest {};

TEST_F(物品图标测试, 目录里每个物品都有自己的图而且缩到48像素也互不相同) {
    const auto& 全部 = 物品目录::全部();
    ASSERT_FALSE(全部.empty());
    内容::注册物品图标();
    std::vector<std::pair<std::string, std::vector<float>>> 小图;
    for (const auto& 定义 : 全部) {
        SCOPED_TRACE(定义->名称);
        auto 图 = 平台::Resources::load_sprite(定义->图标);
        ASSERT_NE(图, nullptr) << "registered for the backpack, the chests and the shop";
        EXPECT_EQ(图, 内容::物品图标(定义->图标)) << "one picture per item, drawn once";
        EXPECT_EQ(图->name, 定义->图标);
        ASSERT_EQ(图->width, 内容::k图标边长);
        ASSERT_EQ(图->height, 内容::k图标边长);
        // A picture on a transparent ground, not a tile of one colour.
        int 透明 = 0, 看得见 = 0;
        for (std::size_t i = 3; i < 图->rgba.size(); i += 4) {
            透明 += 图->rgba[i] == 0;
            看得见 += 图->rgba[i] >= 64;
        }
        const int 总 = 图->width * 图->height;
        EXPECT_GT(透明, 总 / 10);
        EXPECT_GT(看得见, 总 / 8);
        小图.push_back({定义->名称, 缩小(*图, 48)});
    }
    EXPECT_FALSE(logged("没有画法")) << log_text();

    // Two pictures a player could mix up differ little on average; the closest pair is named.
    float 最近 = 1e9f;
    std::string 哪对;
    for (std::size_t i = 0; i < 小图.size(); ++i)
        for (std::size_t j = i + 1; j < 小图.size(); ++j) {
            const float d = 平均差(小图[i].second, 小图[j].second);
            if (d < 最近) {
                最近 = d;
                哪对 = 小图[i].first + " / " + 小图[j].first;
            }
        }
    EXPECT_GT(最近, 0.04f) << 哪对;
}

TEST_F(物品图标测试, 没有画法的名字得到灰色方块和一行日志) {
    auto 图 = 内容::物品图标("图标/不存在的东西");
    ASSERT_NE(图, nullptr);
    EXPECT_EQ(图->width, 内容::k图标边长);
    EXPECT_EQ(平台::Resources::load_sprite("图标/不存在的东西"), 图);
    EXPECT_TRUE(logged("物品图标没有画法，用灰色方块：图标/不存在的东西")) << log_text();
    // Its middle is opaque grey.
    const std::size_t 中 = (static_cast<std::size_t>(图->height / 2) * 图->width + 图->width / 2) * 4;
    EXPECT_EQ(图->rgba[中 + 3], 255);
    EXPECT_EQ(图->rgba[中], 图->rgba[中 + 1]);
}

} // namespace
