// Buildings never overlap: every kind placed through build mode, the preview led by the pointer over
// the real terrain, refuses a second one on its footprint (also where the slope snaps the two a cell
// apart in height) with a red preview; walls on neighbouring cells are accepted and meet edge to
// edge; the grid lines lie on the cell edges around the preview and go when build mode ends.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "内容/层.h"
#include "support/游戏/建造测试.h"
#include "脚本/建造系统/放置格线.h"

namespace {

using 平台::Object;
using 平台::Vec3;
using 平台::Vec4;

const Vec4 k绿{0, 1, 0, 1}, k红{1, 0, 0, 1};
const char* const k建筑[] = {"木塔", "木火堆", "木墙", "木宝箱", "照明塔", "熔炉"};

class 建筑不重叠测试 : public 测试::建造测试 {
  protected:
    std::optional<Vec3> 地面(float x, float z) {
        auto 命中 = 平台::Physics::get().raycast({x, 80, z}, {0, -1, 0}, 200, 内容::层::可建造层, false);
        if (!命中) return std::nullopt;
        return 命中->point;
    }
    // The camera high over the point, looking down at it, so every pointer ray reaches the ground.
    void 俯视(Vec3 点) { 固定摄像机(点 + Vec3(0, 9, -5), 点); }
    // The pointer over a ground point; the preview follows it in the frame after.
    void 指向地面(Vec3 点) {
        指向(屏幕点(点));
        step();
    }
    bool 全是(Object* o, Vec4 颜色) {
        auto 全部 = o->get_components_in_children<平台::Renderer>(true);
        if (全部.empty()) return false;
        for (auto* r : 全部)
            if (r->get_color() != 颜色) return false;
        return true;
    }
    // Builds the item at the ground point through the pointer and the confirm button.
    Object* 指着放置(const std::string& 名称, Vec3 点) {
        开始建造(名称);
        auto* 预览 = 建造().当前预览();
        指向地面(点);
        按(建造面板("确认建造按钮"));
        step();
        EXPECT_FALSE(建造().是否正在建造()) << 名称 << " could not be placed";
        return 预览;
    }
    // The preview of the item led to the point: it must be red, and confirming it must be refused
    // with the occupied message, build mode staying on. Build mode is cancelled afterwards.
    void 预期拒绝(const std::string& 名称, Vec3 点, Vec3 期望位置, const std::string& 说明,
                  const char* 确认 = "确认建造按钮") {
        开始建造(名称);
        auto* 预览 = 建造().当前预览();
        指向地面(点);
        EXPECT_EQ(预览->position(), 期望位置) << 说明;
        EXPECT_TRUE(全是(预览, k红)) << 说明;
        const int 之前 = log_count("无法放置建筑，位置被占用！");
        const auto 记录数 = 注册表().建筑物数据.size();
        按(建造面板(确认));
        step();
        EXPECT_EQ(log_count("无法放置建筑，位置被占用！"), 之前 + 1) << 说明;
        EXPECT_TRUE(建造().是否正在建造()) << 说明;
        EXPECT_EQ(注册表().建筑物数据.size(), 记录数) << 说明;
        按(建造面板("取消建造按钮"));
        step();
    }
    // A cell on a slope where two ground points in it snap to heights a cell apart (each at least
    // 0.1 from the rounding boundary, so the pointer's pixel cannot flip them).
    struct 坡格 {
        Vec3 低, 高;     // ground points in the cell
        Vec3 低位, 高位; // where a building snaps at each
    };
    std::optional<坡格> 找坡格() {
        for (int r = 16; r < 60; ++r)
            for (int cx = -r; cx <= r; ++cx)
                for (int cz : {-r, r}) {
                    std::optional<Vec3> 最低, 最高;
                    for (float dx : {-0.4f, 0.0f, 0.4f})
                        for (float dz : {-0.4f, 0.0f, 0.4f}) {
                            auto p = 地面(static_cast<float>(cx) + dx, static_cast<float>(cz) + dz);
                            if (!p) continue;
                            if (!最低 || p->y < 最低->y) 最低 = p;
                            if (!最高 || p->y > 最高->y) 最高 = p;
                        }
                    if (!最低 || !最高) continue;
                    const float 低 = std::round(最低->y), 高 = std::round(最高->y);
                    if (高 != 低 + 1.0f || 最低->y > 低 + 0.4f || 最高->y < 高 - 0.4f) continue;
                    const float x = static_cast<float>(cx), z = static_cast<float>(cz);
                    return 坡格{*最低, *最高, {x, 低, z}, {x, 高, z}};
                }
        return std::nullopt;
    }
    Vec3 尺寸(Object* o) { return o->get_component<平台::Collider>()->world_bounds().size(); }
};

TEST_F(建筑不重叠测试, 每种建筑在已有建筑的占地上都被拒绝) {
    // Flat ground near the start: the second one in the same cell, for every kind.
    const Vec3 点{7.2f, 0, 6.8f}, 格{7, 0, 7};
    俯视(格);
    for (const char* 名称 : k建筑) {
        auto* 第一 = 指着放置(名称, 点);
        ASSERT_EQ(第一->position(), 格) << 名称;
        预期拒绝(名称, 点, 格, std::string(名称) + " inside " + 名称);
        engine().destroy(第一);
        step();
    }

    // One cell off, where the footprints still overlap (a furnace is 1.5 wide, a chest 0.7 deep).
    struct 情形 {
        const char *先, *后;
        Vec3 偏移;
    };
    const 情形 表[] = {
        {"熔炉", "熔炉", {1, 0, 0}},   {"熔炉", "木墙", {1, 0, 0}},   {"木墙", "熔炉", {-1, 0, 0}},
        {"熔炉", "木宝箱", {0, 0, 1}}, {"照明塔", "熔炉", {0, 0, 1}}, {"熔炉", "木火堆", {1, 0, 1}},
    };
    for (const auto& c : 表) {
        auto* 第一 = 指着放置(c.先, 点);
        预期拒绝(c.后, 点 + c.偏移, 格 + c.偏移, std::string(c.后) + " beside " + c.先);
        engine().destroy(第一);
        step();
    }

    // Crops are not planted into a building either, however thin the sapling's preview is.
    auto* 墙 = 指着放置("木墙", 点);
    for (const char* 种子 : {"树苗", "玉米种子", "石头种子"})
        预期拒绝(种子, 点, 格, std::string(种子) + " in a wall", "确认种植按钮");
    engine().destroy(墙);
}

TEST_F(建筑不重叠测试, 坡上高度对齐差一格的同一格也被拒绝) {
    // On a slope the same cell snaps to two heights: the pivot-height box of a building a cell
    // lower (or a low one a cell higher) used to pass through the one standing there.
    const auto 坡 = 找坡格();
    ASSERT_TRUE(坡) << "no sloped cell found near the start";
    俯视(坡->低位);
    for (const char* 名称 : k建筑) {
        auto* 第一 = 指着放置(名称, 坡->高);
        ASSERT_EQ(第一->position(), 坡->高位) << 名称;
        预期拒绝(名称, 坡->低, 坡->低位, std::string(名称) + " a cell below");
        engine().destroy(第一);
        step();

        第一 = 指着放置(名称, 坡->低);
        ASSERT_EQ(第一->position(), 坡->低位) << 名称;
        预期拒绝(名称, 坡->高, 坡->高位, std::string(名称) + " a cell above");
        engine().destroy(第一);
        step();
    }
}

TEST_F(建筑不重叠测试, 相邻格上的墙被接受并且严丝合缝) {
    const Vec3 格{-6, 0, 8};
    俯视(格);
    auto* 左 = 指着放置("木墙", 格 + Vec3(0.1f, 0, -0.2f));
    ASSERT_EQ(左->position(), 格);

    开始建造("木墙");
    auto* 右 = 建造().当前预览();
    指向地面(格 + Vec3(1.2f, 0, 0.3f));
    EXPECT_EQ(右->position(), 格 + Vec3(1, 0, 0));
    EXPECT_TRUE(全是(右, k绿));
    按(建造面板("确认建造按钮"));
    step();
    EXPECT_FALSE(建造().是否正在建造());
    ASSERT_EQ(注册表().建筑物数据.size(), 2u);

    // The footprints touch: no gap and no overlap along the row, the same span across it.
    const auto a = 左->get_component<平台::Collider>()->world_bounds();
    const auto b = 右->get_component<平台::Collider>()->world_bounds();
    EXPECT_NEAR(a.max.x, b.min.x, 1e-4f);
    EXPECT_NEAR(a.min.z, b.min.z, 1e-4f);
    EXPECT_NEAR(a.max.z, b.max.z, 1e-4f);
    // The drawn planks fill the footprint, so the walls meet on screen too.
    for (auto* 墙 : {左, 右}) {
        auto* 模型 = 墙->find_child("模型")->get_component<平台::Renderer>();
        const auto& m = *模型->mesh();
        const Vec3 lo = 模型->world_matrix() * glm::vec4(m.bounds_min, 1.0f);
        const Vec3 hi = 模型->world_matrix() * glm::vec4(m.bounds_max, 1.0f);
        const auto 盒 = 墙->get_component<平台::Collider>()->world_bounds();
        EXPECT_NEAR(lo.x, 盒.min.x, 1e-3f);
        EXPECT_NEAR(hi.x, 盒.max.x, 1e-3f);
    }

    // A third wall a cell in front (walls are thinner than a cell) is accepted as well; one on
    // either wall's own cell is not.
    auto* 前 = 指着放置("木墙", 格 + Vec3(0, 0, 1));
    EXPECT_EQ(前->position(), 格 + Vec3(0, 0, 1));
    EXPECT_EQ(注册表().建筑物数据.size(), 3u);
    预期拒绝("木墙", 格 + Vec3(1.1f, 0, 0), 格 + Vec3(1, 0, 0), "on the right wall");
}

TEST_F(建筑不重叠测试, 格线在预览周围的格边上并随建造结束隐藏) {
    const Vec3 格{5, 0, -7};
    俯视(格);
    auto* 线 = 建造().格线.get();
    ASSERT_NE(线, nullptr);
    EXPECT_FALSE(线->显示中());

    开始建造("木宝箱");
    指向地面(格 + Vec3(0.3f, 0, 0.2f));
    ASSERT_TRUE(线->显示中());
    EXPECT_EQ(线->中心(), 格);
    auto 检查在格边上 = [&](Vec3 中心) {
        const auto* m = 线->当前网格();
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->indices.empty());
        int 贴地 = 0;
        for (const auto& 局部 : m->positions) {
            const Vec3 p = 局部 + 线->object().position();
            // Every vertex is on a cell edge line (x or z at a half cell), give or take the width.
            const float dx = std::abs(p.x - std::floor(p.x) - 0.5f),
                        dz = std::abs(p.z - std::floor(p.z) - 0.5f);
            EXPECT_TRUE(dx <= 线->线宽 || dz <= 线->线宽) << p.x << "," << p.z;
            EXPECT_LE(std::max(std::abs(p.x - 中心.x), std::abs(p.z - 中心.z)), 线->格数 + 0.5f + 线->线宽);
            const auto g = 地面(p.x, p.z);
            ASSERT_TRUE(g);
            贴地 += std::abs(p.y - g->y - 线->离地) < 0.05f;
        }
        // Laid over the ground (the ground bends between the points a little).
        EXPECT_GT(贴地, static_cast<int>(m->positions.size() * 9 / 10));
    };
    检查在格边上(格);

    // It follows the preview to another cell, and goes when the chest is placed.
    指向地面(格 + Vec3(-2.2f, 0, 1.1f));
    EXPECT_EQ(线->中心(), 格 + Vec3(-2, 0, 1));
    检查在格边上(格 + Vec3(-2, 0, 1));
    按(建造面板("确认建造按钮"));
    step();
    EXPECT_FALSE(线->显示中());

    // Back for the next preview, and gone again on cancel.
    开始建造("木墙");
    step();
    EXPECT_TRUE(线->显示中());
    按(建造面板("取消建造按钮"));
    step();
    EXPECT_FALSE(线->显示中());
}

} // namespace
