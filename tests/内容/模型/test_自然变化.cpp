// The world's trees and rocks each look a little different, fixed by where they stand; crops show
// their growth stage. All of it through the real templates and shared meshes.
#include <gtest/gtest.h>

#include <set>

#include "support/Harness.h"
#include "内容/世界模板.h"
#include "内容/建筑模板.h"
#include "内容/模型/自然变化.h"
#include "内容/模型/自然网格.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/render/Renderer.h"

namespace {

using 平台::Object;
using 平台::Vec3;
namespace 模 = 内容::模型;

class 自然变化测试 : public 测试::EngineTest {
  protected:
    Object* 种(Object* 模板, Vec3 位置) { return engine().instantiate(模板, 位置, 平台::Quat(1, 0, 0, 0)); }
    static Object* 模型(Object* o) { return o->find_child("模型"); }
    static const 平台::MeshData* 网格(Object* o) {
        return 模型(o)->get_component<平台::Renderer>()->mesh().get();
    }
};

TEST_F(自然变化测试, 同一位置同样外观不同位置各有不同) {
    内容::世界模板::确保已创建();
    for (auto* 模板 : {内容::世界模板::大树(), 内容::世界模板::岩石()}) {
        SCOPED_TRACE(模板->name());
        std::vector<Object*> 一批, 重来;
        for (int i = 0; i < 24; ++i) {
            const Vec3 p(static_cast<float>(i) * 7.31f - 80.0f, 1.5f, static_cast<float>(i % 5) * 11.7f);
            一批.push_back(种(模板, p));
            重来.push_back(种(模板, p)); // as a continued game rebuilds it from the saved position
        }
        step();
        std::set<const 平台::MeshData*> 网格们;
        std::set<float> 大小们;
        for (std::size_t i = 0; i < 一批.size(); ++i) {
            auto* a = 模型(一批[i]);
            auto* b = 模型(重来[i]);
            EXPECT_EQ(a->local_scale(), b->local_scale());
            EXPECT_EQ(a->local_rotation(), b->local_rotation());
            EXPECT_EQ(网格(一批[i]), 网格(重来[i]));
            // The root, which the game reads and saves, is untouched.
            EXPECT_EQ(一批[i]->local_scale(), Vec3(1.0f));
            EXPECT_EQ(一批[i]->rotation(), 平台::Quat(1, 0, 0, 0));
            EXPECT_GE(a->local_scale().x, 0.74f);
            EXPECT_LE(a->local_scale().x, 1.31f);
            网格们.insert(网格(一批[i]));
            大小们.insert(a->local_scale().x);
        }
        EXPECT_EQ(网格们.size(), static_cast<std::size_t>(模::自然变体数));
        EXPECT_GT(大小们.size(), 12u);
    }
    // The tree's collider stays the template's.
    auto* 树 = 种(内容::世界模板::大树(), {3, 0, 3});
    step();
    EXPECT_FLOAT_EQ(树->get_component<平台::CapsuleCollider>()->height(), 6.0f);
}

TEST_F(自然变化测试, 变体只换颜色不换形状和远处层级) {
    for (auto 工厂 : {模::大树网格变体, 模::岩石网格变体}) {
        const auto 原 = 工厂(0);
        for (int v = 1; v < 模::自然变体数; ++v) {
            const auto m = 工厂(v);
            ASSERT_NE(m, 原);
            EXPECT_EQ(m, 工厂(v)) << "one shared mesh per variant";
            EXPECT_EQ(m->positions, 原->positions);
            EXPECT_EQ(m->indices, 原->indices);
            EXPECT_NE(m->colors, 原->colors);
            ASSERT_EQ(m->lods.size(), 原->lods.size());
            for (std::size_t i = 0; i < m->lods.size(); ++i) {
                EXPECT_EQ(m->lods[i].distance, 原->lods[i].distance);
                EXPECT_EQ(m->lods[i].mesh->positions, 原->lods[i].mesh->positions);
                EXPECT_NE(m->lods[i].mesh->colors, 原->lods[i].mesh->colors);
            }
        }
    }
    // The tree's bark keeps its colour in every variant: only the leaves change.
    const auto 原 = 模::大树网格变体(0), 黄 = 模::大树网格变体(1);
    std::size_t 同色 = 0;
    for (std::size_t i = 0; i < 原->colors.size(); ++i)
        if (原->colors[i] == 黄->colors[i]) ++同色;
    EXPECT_GT(同色, 0u);
    EXPECT_LT(同色, 原->colors.size());
}

TEST_F(自然变化测试, 作物的样子随成长阶段变化) {
    const auto 模板 = 内容::建筑模板::全部();
    for (const char* 名 : {"玉米苗", "树"}) {
        SCOPED_TRACE(名);
        Object* 模板物 = nullptr;
        for (auto* t : 模板)
            if (t->name() == 名) 模板物 = t;
        ASSERT_NE(模板物, nullptr);
        auto* 作物 = 种(模板物, {0, 0, 0});
        // The stage ranges of the harvest: ≤ 0.5, < 0.7, < 1, and full-grown.
        const float 缩放[] = {0.3f, 0.6f, 0.85f, 1.0f};
        std::set<const 平台::MeshData*> 见过;
        for (float s : 缩放) {
            作物->set_local_scale(Vec3(s));
            step();
            见过.insert(网格(作物));
        }
        EXPECT_EQ(见过.size(), static_cast<std::size_t>(模::作物阶段数));
        // Full-grown is the full-size mesh with its fruit; it stays put frame after frame.
        const auto* 成熟 = 网格(作物);
        step(5);
        EXPECT_EQ(网格(作物), 成熟);
        作物->set_local_scale(Vec3(0.3f));
        step();
        EXPECT_LT(网格(作物)->positions.size(), 成熟->positions.size()) << "a sprout has no fruit";
    }
}

} // namespace
