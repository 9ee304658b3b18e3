// The grid of build mode in the rendered frame of the real game scene, in a real window: with a
// chest preview on the ground, the pixels on the cell edges around it turn lighter on every side
// while the cell middles keep their colour; once the chest is placed the edges are as before.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/WindowTest.h"
#include "support/游戏/测试工具.h"
#include "内容/层.h"
#include "平台/MathUtil.h"
#include "平台/input/Input.h"
#include "平台/physics/Collider.h"
#include "平台/render/Camera.h"
#include "平台/render/ImageFile.h"
#include "平台/ui/Button.h"
#include "背包脚本/背包UI.h"
#include "脚本/建造系统/建造系统.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace {

using 平台::Vec3;

struct 画面 {
    int 宽 = 0, 高 = 0;
    std::vector<std::uint8_t> 像素; // rows top first
    int 亮(glm::ivec2 p) const {
        const std::size_t i = (static_cast<std::size_t>(p.y) * 宽 + p.x) * 4;
        return 像素[i] + 像素[i + 1] + 像素[i + 2];
    }
};

// The largest gain in lightness around the pixel (a line a few pixels wide may fall a pixel aside).
int 最多变亮(const 画面& 后, const 画面& 前, glm::ivec2 p) {
    int 最多 = -765;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const glm::ivec2 q =
                glm::clamp(p + glm::ivec2(dx, dy), glm::ivec2(0), glm::ivec2(后.宽 - 1, 后.高 - 1));
            最多 = std::max(最多, 后.亮(q) - 前.亮(q));
        }
    return 最多;
}

class 放置格线画面测试 : public 测试::WindowTest<960, 540> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        平台::Preferences::set_int("存档", 0);
        load("游戏场景", [] {
            平台::engine().create("新游戏")->add_component<新游戏>();
            内容::构建游戏场景();
        });
        step(40);
    }
    画面 拍() {
        画面 p;
        p.像素 = module_->read_frame(p.宽, p.高);
        if (const char* d = std::getenv("LINYE_SHOT_DIR"))
            平台::ImageFile::write_png(std::string(d) + "/放置格线" + std::to_string(++拍数) + ".png", p.宽,
                                       p.高, p.像素);
        return p;
    }
    // Frame pixels from the top left; none off the frame or behind the camera.
    std::optional<glm::ivec2> 屏(Vec3 点) const {
        const Vec3 v = 平台::Camera::main()->world_to_viewport(点);
        if (v.z <= 0.0f || v.x <= 0.0f || v.x >= 1.0f || v.y <= 0.0f || v.y >= 1.0f) return std::nullopt;
        return glm::ivec2(static_cast<int>(v.x * kW), static_cast<int>((1.0f - v.y) * kH));
    }
    Vec3 地面(float x, float z) {
        auto 命中 = 平台::Physics::get().raycast({x, 80, z}, {0, -1, 0}, 200, 内容::层::可建造层, false);
        return 命中 ? 命中->point : Vec3(x, 0, z);
    }
    // Build mode for one chest, started from its backpack stack as the player does.
    void 开始建造(const std::string& 名称) {
        auto& 包 = *数据链接::单列->背包;
        ASSERT_TRUE(包.添加物品(名称, 1));
        std::shared_ptr<物品> 格;
        for (auto& g : 包.背包物品)
            if (g->物品数据->名称 == 名称) 格 = g;
        ASSERT_TRUE(格);
        包.object().find_child("背包的子级")->set_active(true);
        包.背包UI->背包物品点击(格);
        auto* 建造 = 包.背包UI->物品详细信息->find_child("建造");
        ASSERT_NE(建造, nullptr);
        建造->get_component<平台::Button>()->click();
        ASSERT_TRUE(建造系统::单列->是否正在建造());
    }
    int 拍数 = 0;
};

TEST_F(放置格线画面测试, 预览周围的格边在画面上变亮而格中不变) {
    const Vec3 格 = 地面(6, -6);
    auto* 摄像机 = engine().find_by_name("摄像机");
    ASSERT_NE(摄像机, nullptr);
    摄像机->get_component<手机摄像机控制>()->set_enabled(false);
    step(2);
    // High behind the cell, looking a little short of it: the cell sits above the build panel.
    摄像机->set_position(格 + Vec3(0, 7, -7));
    摄像机->set_rotation(平台::MathUtil::look_along(Vec3(0, -7, 5)));
    step(2);
    const 画面 之前 = 拍();

    开始建造("木宝箱");
    auto* 预览 = 建造系统::单列->当前预览();
    const Vec3 指 = 平台::Camera::main()->world_to_screen(格 + Vec3(0.2f, 0, 0.1f));
    平台::Input::get().inject_mouse_move({指.x, 指.y});
    step(3);
    ASSERT_EQ(预览->position(), Vec3(6, 格.y, -6));
    const 画面 建造中 = 拍();

    // What the preview itself covers on screen is left out, with a margin.
    const auto 盒 = 预览->get_component<平台::Collider>()->world_bounds();
    glm::ivec2 盒小(kW, kH), 盒大(0, 0);
    for (int k = 0; k < 8; ++k) {
        const Vec3 角(k & 1 ? 盒.max.x : 盒.min.x, k & 2 ? 盒.max.y : 盒.min.y, k & 4 ? 盒.max.z : 盒.min.z);
        if (auto p = 屏(角)) {
            盒小 = glm::min(盒小, *p - 6);
            盒大 = glm::max(盒大, *p + 6);
        }
    }
    auto 被挡 = [&](glm::ivec2 p) {
        return glm::all(glm::greaterThanEqual(p, 盒小)) && glm::all(glm::lessThanEqual(p, 盒大));
    };
    // The build panel at the bottom of the screen covers the ground there.
    auto 可用 = [&](std::optional<glm::ivec2> p) { return p && !被挡(*p) && p->y < kH - 200; };

    // Points on the cell edges around the preview, by side, and the middles of the cells.
    int 边上 = 0, 变亮 = 0, 中间 = 0, 不变 = 0;
    int 各边[4] = {0, 0, 0, 0};
    for (float b : {-1.5f, -0.5f, 0.5f, 1.5f})
        for (float t : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            // The lines lie a little over the ground.
            const Vec3 离地(0, 建造系统::单列->格线->离地, 0);
            const Vec3 点[2] = {地面(格.x + b, 格.z + t) + 离地, 地面(格.x + t, 格.z + b) + 离地};
            for (int a = 0; a < 2; ++a) {
                const auto p = 屏(点[a]);
                if (!可用(p)) continue;
                ++边上;
                if (最多变亮(建造中, 之前, *p) >= 40) {
                    ++变亮;
                    if (b == -0.5f || b == 0.5f) ++各边[a * 2 + (b > 0)];
                }
            }
        }
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const auto p = 屏(地面(格.x + i, 格.z + j));
            if (!可用(p)) continue;
            ++中间;
            不变 += std::abs(建造中.亮(*p) - 之前.亮(*p)) <= 12;
        }
    ASSERT_GE(边上, 20);
    ASSERT_GE(中间, 15);
    EXPECT_GE(变亮, 边上 * 9 / 10) << 变亮 << " of " << 边上 << " edge points lighter";
    EXPECT_GE(不变, 中间 * 9 / 10) << 不变 << " of " << 中间 << " cell middles kept";
    for (int s = 0; s < 4; ++s)
        EXPECT_GE(各边[s], 1) << "the preview's own cell edges show on side " << s;

    // Placed: the grid goes with build mode (the backpack window that comes back is closed again).
    建造系统::单列->建造按钮->find_child("确认建造按钮")->get_component<平台::Button>()->click();
    数据链接::单列->背包->object().find_child("背包的子级")->set_active(false);
    step(3);
    ASSERT_FALSE(建造系统::单列->是否正在建造());
    const 画面 之后 = 拍();
    int 复原 = 0;
    for (float b : {-1.5f, 1.5f})
        for (float t : {-1.0f, 0.0f, 1.0f}) {
            const auto p = 屏(地面(格.x + b, 格.z + t));
            if (!可用(p)) continue;
            复原 += std::abs(之后.亮(*p) - 之前.亮(*p)) <= 12;
        }
    EXPECT_GE(复原, 5);
}

} // namespace
