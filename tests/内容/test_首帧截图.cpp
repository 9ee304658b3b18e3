// The first frames of a new game in a real window (under xvfb-run): a screenshot of every frame
// from the press on "开始游戏" on, and the exit screenshot of --screenshot. None shows the death
// panel or the attribute-point panel; the HUD's health bar shows in the game's frames.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "平台/render/ImageFile.h"
#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

constexpr int k宽 = 640, k高 = 360;

struct 图 {
    int 宽 = 0, 高 = 0;
    std::vector<std::uint8_t> 像素; // rows bottom-up
    glm::ivec3 取(int x, int 距顶) const {
        const std::size_t i = (static_cast<std::size_t>(高 - 1 - 距顶) * 宽 + x) * 4;
        return {像素[i], 像素[i + 1], 像素[i + 2]};
    }
};

// The health bar's middle on a 640 × 360 screen: the HUD is laid out for 1280 × 720 at half scale,
// the bar 27 units below the top and 170 from the left.
const glm::ivec2 k血条{85, 13};

bool 亮红(glm::ivec3 c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
// The bar seen through the death panel's dark red sheet.
bool 暗红(glm::ivec3 c) {
    return c.r >= 30 && c.r <= 120 && c.g < 30 && c.b < 30 && c.r - c.g > 20;
}
// The share of the attribute texts' half of the points panel (left of the screen's middle) that is
// the panel's flat dark grey.
float 暗灰比例(const 图& p) {
    int 暗 = 0, 总 = 0;
    for (int y = p.高 * 3 / 10; y < p.高 * 7 / 10; y += 4)
        for (int x = p.宽 * 22 / 100; x < p.宽 * 40 / 100; x += 4) {
            const auto c = p.取(x, y);
            const int 大 = std::max({c.r, c.g, c.b}), 小 = std::min({c.r, c.g, c.b});
            暗 += 大 < 50 && 大 - 小 < 14;
            ++总;
        }
    return 总 ? static_cast<float>(暗) / 总 : 0.0f;
}

TEST(首帧截图, 新游戏的头几帧不闪出死亡面板和加点面板) {
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    测试::TempDir 目录;
    const std::string 截图 = 目录.path() + "/../截图";
    std::filesystem::create_directories(截图);
    std::string 脚本 = "wait 1\nclick 开始游戏按钮\n";
    const int 帧数 = 16;
    for (int i = 0; i < 帧数; ++i)
        脚本 += "screenshot " + 截图 + "/" + std::to_string(i) + ".png\nframes 1\n";
    脚本 += "quit\n";
    const std::string 尺寸 = std::to_string(k宽) + "x" + std::to_string(k高);
    const auto r = 测试::run_game(
        {.args = "--window " + 尺寸 + " --mute --seed 7 --screenshot " + 测试::quote(截图 + "/退出.png"),
         .save_dir = 目录.path(),
         .script = 脚本,
         .wrapper = "xvfb-run -a -s '-screen 0 " + 尺寸 + "x24'"});
    ASSERT_EQ(r.status, 0) << r.output;

    int 游戏帧 = 0;
    std::vector<std::string> 文件;
    for (int i = 0; i < 帧数; ++i)
        文件.push_back(截图 + "/" + std::to_string(i) + ".png");
    文件.push_back(截图 + "/退出.png");
    for (const auto& f : 文件) {
        图 p;
        ASSERT_TRUE(平台::ImageFile::load_rgba(f, p.宽, p.高, p.像素)) << f;
        ASSERT_EQ(p.宽, k宽);
        ASSERT_EQ(p.高, k高);
        const auto 血 = p.取(k血条.x, k血条.y);
        EXPECT_FALSE(暗红(血)) << f << ": the death panel covers the HUD (" << 血.r << "," << 血.g << ","
                               << 血.b << ")";
        if (!亮红(血)) continue; // the menu or the loading screen
        ++游戏帧;
        EXPECT_LT(暗灰比例(p), 0.5f) << f << ": the attribute-point panel is up";
    }
    EXPECT_GE(游戏帧, 8) << "the shots reach well into the game";
}

} // namespace
