// Where the answers to a blow land in the rendered frame of the real game scene, in a real window:
// the red flash along the screen's edges, the damage number beside the hero's head, the marker at
// the edge on the side of an attacker the camera does not show, and the health bar over a hurt
// creature. Pixels of the presented frame are read back and compared with one from before the blow.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/WindowTest.h"
#include "support/游戏/测试工具.h"
#include "平台/Resources.h"
#include "平台/render/Camera.h"
#include "平台/render/ImageFile.h"
#include "脚本/UI/受击提示.h"
#include "脚本/UI/生物血条.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/主动生物控制器.h"
#include "脚本/属性/生物属性/中立生物控制器.h"
#include "脚本/属性/生物属性/生物目标.h"
#include "平台/nav/NavAgent.h"

namespace {

using 平台::Vec3;

struct 画面 {
    int 宽 = 0, 高 = 0;
    std::vector<std::uint8_t> 像素; // rows top first
    glm::ivec3 取(int x, int y) const {
        x = std::clamp(x, 0, 宽 - 1);
        y = std::clamp(y, 0, 高 - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * 宽 + x) * 4;
        return {像素[i], 像素[i + 1], 像素[i + 2]};
    }
    // How many pixels of the box (x0..x1, y0..y1 from the top left) pass the test.
    template <class F> int 数(int x0, int y0, int x1, int y1, F 是) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(高, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(宽, x1); ++x)
                n += 是(取(x, y));
        return n;
    }
};

// Red well above green and blue: the flash, the marker and the number's colour.
int 红度(glm::ivec3 c) {
    return c.r - std::max(c.g, c.b);
}

class 打击反馈画面测试 : public 测试::WindowTest<960, 540> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        平台::Preferences::set_int("存档", 0);
        load("游戏场景", [] {
            平台::engine().create("新游戏")->add_component<新游戏>();
            内容::构建游戏场景();
        });
        step(40); // spawned, the camera settled behind the hero
        玩家 = engine().find_by_tag("玩家");
        ASSERT_NE(玩家, nullptr);
        摄像机 = 平台::Camera::main();
        ASSERT_NE(摄像机, nullptr);
    }

    画面 拍() {
        画面 p;
        p.像素 = module_->read_frame(p.宽, p.高);
        return p;
    }
    void 存(const 画面& p, const std::string& 名) {
        if (const char* d = std::getenv("LINYE_SHOT_DIR"))
            平台::ImageFile::write_png(std::string(d) + "/" + 名, p.宽, p.高, p.像素);
    }
    // The world point in frame pixels from the top left.
    glm::ivec2 屏(Vec3 点) const {
        const Vec3 v = 摄像机->world_to_viewport(点);
        return {static_cast<int>(v.x * kW), static_cast<int>((1.0f - v.y) * kH)};
    }
    // A creature of the game's template at 位置, standing still (no brain, no legs).
    中立生物* 放生物(const char* 名, Vec3 位置) {
        auto* o = engine().instantiate(平台::Resources::load(std::string("生物/") + 名), 位置,
                                       平台::Quat(1, 0, 0, 0));
        for (auto* c : o->get_components<主动生物控制器>())
            c->set_enabled(false);
        for (auto* c : o->get_components<中立生物控制器>())
            c->set_enabled(false);
        for (auto* c : o->get_components<平台::NavAgent>())
            c->set_enabled(false);
        return o->get_component<中立生物>();
    }
    // The camera's right along the ground.
    Vec3 右() const {
        Vec3 r = 摄像机->object().right();
        r.y = 0;
        return glm::normalize(r);
    }

    平台::Object* 玩家 = nullptr;
    平台::Camera* 摄像机 = nullptr;
};

TEST_F(打击反馈画面测试, 受击时边缘泛红数字在头旁标记在攻击者一侧) {
    // A zombie beside the camera, on its left: the camera cannot show it.
    auto* 僵尸 = 放生物("僵尸", 摄像机->object().position() - 右() * 4.0f + Vec3(0, -1.5f, 0));
    ASSERT_NE(僵尸, nullptr);
    step(2);
    ASSERT_FALSE(受击提示::在画面内(僵尸->object().position() + Vec3(0, 1, 0)));
    const 画面 之前 = 拍();

    const float 生命 = 玩家->get_component<玩家属性>()->生命值;
    ASSERT_TRUE(生物目标::命中(*玩家, 12.0f, &僵尸->object()));
    EXPECT_FLOAT_EQ(玩家->get_component<玩家属性>()->生命值, 生命 - (12.0f - 1.0f))
        << "the blow's rule is kept";
    step(3);
    const 画面 受击 = 拍();
    存(受击, "受击.png");

    // The flash: every edge's middle turns redder, the screen's middle does not.
    const struct {
        const char* 边;
        int x, y;
    } 边[] = {{"左", 4, kH / 2}, {"右", kW - 5, kH / 2}, {"左下", 4, kH - 60}, {"右上", kW - 5, 150}};
    for (const auto& e : 边)
        EXPECT_GT(红度(受击.取(e.x, e.y)), 红度(之前.取(e.x, e.y)) + 40) << e.边 << "边";
    const glm::ivec2 中 = {kW / 2, kH / 2 - 60};
    EXPECT_LT(std::abs(红度(受击.取(中.x, 中.y)) - 红度(之前.取(中.x, 中.y))), 12)
        << "the middle stays clear";

    // The number: new red pixels beside the hero's head, within a head's height of it.
    const glm::ivec2 头 = 屏(玩家->position() + Vec3(0, 1.9f, 0));
    auto 新红 = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto c = 受击.取(x, y);
                n += c.r > 200 && c.g < 110 && c.b < 110 && 红度(之前.取(x, y)) < 60;
            }
        return n;
    };
    EXPECT_GT(新红(头.x, 头.y - 60, 头.x + 90, 头.y + 30), 30)
        << "a red number right of the head at " << 头.x << "," << 头.y;
    EXPECT_LT(新红(kW / 2 - 250, kH / 2 - 40, kW / 2 - 150, kH / 2 + 40), 5)
        << "nothing red far from the hero";

    // Once the flash has faded, the marker alone stays, at the left edge where the zombie is.
    step_seconds(1.0);
    const 画面 之后 = 拍();
    存(之后, "标记.png");
    EXPECT_LT(红度(之后.取(kW - 5, kH / 2)), 红度(之前.取(kW - 5, kH / 2)) + 15) << "the flash is over";
    const auto 标记红 = [&](const 画面& p, int x0, int x1) {
        return p.数(x0, 80, x1, kH - 80, [](glm::ivec3 c) { return c.r > 190 && c.g < 80 && c.b < 70; });
    };
    EXPECT_GT(标记红(之后, 0, 90), 150) << "the arrow at the left edge";
    EXPECT_LT(标记红(之前, 0, 90), 20);
    EXPECT_LT(标记红(之后, kW - 90, kW), 20) << "none at the right edge";

    // The attacker walks into view: the marker goes.
    僵尸->object().set_position(玩家->position() + 右() * 2.0f);
    step(3);
    EXPECT_LT(标记红(拍(), 0, 90), 20);
}

TEST_F(打击反馈画面测试, 受伤的生物头上有血条) {
    // A boar in front of the hero, out of its reach, so only its wound shows the bar.
    Vec3 前 = 摄像机->object().forward();
    前.y = 0;
    前 = glm::normalize(前);
    Vec3 位置 = 玩家->position() + 前 * 5.0f;
    auto* 野猪 = 放生物("野猪", 位置);
    ASSERT_NE(野猪, nullptr);
    step(20);
    const 画面 之前 = 拍();
    // The bar's colour at half health: yellow.
    const auto 黄 = [](glm::ivec3 c) { return c.r > 180 && c.g > 140 && c.b < 90 && c.r - c.b > 120; };
    const glm::ivec2 脚 = 屏(野猪->object().position());
    const glm::ivec2 顶 = 屏(野猪->object().position() + Vec3(0, 1.1f, 0));
    EXPECT_LT(之前.数(脚.x - 60, 顶.y - 60, 脚.x + 60, 顶.y + 10, 黄), 10) << "no bar while unhurt";

    野猪->生命值 = 野猪->最大生命 * 0.5f;
    step(20);
    const 画面 之后 = 拍();
    存(之后, "血条.png");
    // Above the creature's top, centred on it, and nowhere below its back.
    const int 条上 = 之后.数(脚.x - 60, 顶.y - 60, 脚.x + 60, 顶.y + 10, 黄);
    EXPECT_GT(条上, 60) << "the bar over " << 脚.x << "," << 顶.y;
    EXPECT_LT(之后.数(脚.x - 60, 顶.y + 10, 脚.x + 60, 脚.y + 10, 黄), 10) << "not on the body";
    // Half full: the yellow runs from the bar's left end to the creature's middle.
    int 最左 = kW, 最右 = -1;
    for (int y = 顶.y - 60; y < 顶.y + 10; ++y)
        for (int x = 脚.x - 60; x < 脚.x + 60; ++x)
            if (黄(之后.取(x, y))) {
                最左 = std::min(最左, x);
                最右 = std::max(最右, x);
            }
    const float 半宽 = 生物血条::k条宽 * kW / 1280.0f / 2.0f;
    EXPECT_NEAR(最左, 脚.x - 半宽, 8.0f);
    EXPECT_NEAR(最右, 脚.x, 8.0f);
}

} // namespace
