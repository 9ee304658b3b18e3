// The build template list as the content makes it: the items' indices, the placement boxes on the
// roots, the tags and layers, trigger volumes only on untagged children, and tintable materials.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "内容/层.h"
#include "内容/建筑模板.h"
#include "内容/物品目录.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/Collider.h"
#include "平台/render/Renderer.h"
#include "背包脚本/宝箱.h"

namespace {

using 平台::Object;
using 平台::Vec3;

class 建筑模板测试 : public 测试::EngineTest {};

TEST_F(建筑模板测试, 每个模板按物品的索引排好并带着放置用的碰撞体) {
    const auto 模板 = 内容::建筑模板::全部();
    struct 规格 {
        const char* 名称;
        const char* 物品;
        const char* 标签;
        int 层号;
        Vec3 盒子;
    };
    const 规格 表[] = {
        {"木塔", "木塔", "建筑物", 内容::层::建筑层, {1, 3, 1}},
        {"木火堆", "木火堆", "建筑物", 内容::层::建筑层, {1, 0.5f, 1}},
        {"木墙", "木墙", "建筑物", 内容::层::建筑层, {1, 2, 0.3f}},
        {"木宝箱", "木宝箱", "建筑物", 内容::层::宝箱层, {1, 0.8f, 0.7f}},
        {"照明塔", "照明塔", "建筑物", 内容::层::建筑层, {1, 4, 1}},
        {"熔炉", "熔炉", "建筑物", 内容::层::建筑层, {1.5f, 1.5f, 1.5f}},
        {"玉米苗", "玉米种子", "敌人", 内容::层::作物层, {0.6f, 1.5f, 0.6f}},
        {"树", "树苗", "敌人", 内容::层::作物层, {0.8f, 6, 0.8f}},
        {"石头", "石头种子", "敌人", 内容::层::作物层, {1.5f, 1, 1.5f}},
    };
    ASSERT_EQ(模板.size(), std::size(表));
    const auto& 目录 = 内容::物品目录::全部();
    for (std::size_t i = 0; i < 模板.size(); ++i) {
        const auto& s = 表[i];
        SCOPED_TRACE(s.名称);
        auto* t = 模板[i];
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->is_template());
        EXPECT_EQ(t->name(), s.名称);
        EXPECT_EQ(t->tag(), s.标签);
        EXPECT_EQ(t->layer(), s.层号);
        // The item names the template by its index.
        bool 找到 = false;
        for (const auto& d : 目录)
            if (d->名称 == s.物品) {
                找到 = true;
                EXPECT_EQ(d->建筑物的索引, static_cast<int>(i));
            }
        EXPECT_TRUE(找到) << s.物品;

        // The root's own solid collider is the placement box; the pivot is at the base.
        auto* 根碰撞 = t->get_component<平台::Collider>();
        ASSERT_NE(根碰撞, nullptr);
        EXPECT_FALSE(根碰撞->is_trigger());
        const auto 盒 = 根碰撞->world_bounds();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(盒.size()[a], s.盒子[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(盒.min.y, 0.0f, 1e-4f);

        // Trigger volumes only below the root, with no tag: they never block a placement.
        for (auto* c : t->get_components_in_children<平台::Collider>(true)) {
            if (!c->is_trigger()) continue;
            EXPECT_NE(&c->object(), t);
            EXPECT_EQ(c->object().tag(), "Untagged") << c->object().name();
        }
        // Every renderer can be tinted, and the model is drawn.
        const auto 渲染器 = t->get_components_in_children<平台::Renderer>(true);
        EXPECT_FALSE(渲染器.empty());
        for (auto* r : 渲染器)
            EXPECT_TRUE(r->has_color(平台::Material::kMainColor)) << r->material_name();
    }
    auto* 箱 = 模板[3]->get_component<宝箱>();
    ASSERT_NE(箱, nullptr);
    EXPECT_EQ(箱->容量上限, 15);
    EXPECT_TRUE(箱->唯一ID.empty());
    EXPECT_EQ(内容::物品目录::检查(目录, static_cast<int>(模板.size())), std::vector<std::string>{});

    // Made once per engine: a second call hands out the same templates.
    EXPECT_EQ(内容::建筑模板::全部(), 模板);
}

} // namespace
