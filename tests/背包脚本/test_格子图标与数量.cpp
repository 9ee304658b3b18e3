// Where the item pictures and counts land on the screen: in a grid cell the count sits small in the
// bottom-right corner on its dark backing, clear of the picture; the equipment slots and the shop's
// goods show the item's own icon, clear of their texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/游戏/背包窗口测试.h"
#include "平台/Resources.h"
#include "平台/input/Input.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"

namespace {

using 平台::Object;
using 平台::UiRect;

class 格子图标与数量测试 : public 测试::背包窗口测试 {
  protected:
    // Runs the layout pass before reading, so the rectangle reflects text and active-state changes
    // made since the last frame. The object must exist and have a RectTransform; neither is
    // checked here.
    static UiRect 矩形(const Object* o) {
        平台::UiSystem::get().layout();
        return o->get_component<平台::RectTransform>()->world_rect();
    }
    // Containment with half a unit of slack per edge, so rounding in the layout does not fail a
    // test: a left edge at 9.6 still counts as inside one at 10.
    static bool 在内(const UiRect& a, const UiRect& b) {
        const float e = 0.5f;
        return a.min.x >= b.min.x - e && a.min.y >= b.min.y - e && a.max.x <= b.max.x + e &&
               a.max.y <= b.max.y + e;
    }
    // The overlap must exceed half a unit on both axes. Spans 0 to 10 and 9.7 to 20 share only
    // 0.3, so they count as merely touching; a gap gives a negative value and also no overlap.
    static bool 相交(const UiRect& a, const UiRect& b) {
        return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
               std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
    }
    static 平台::SpritePtr 图(const Object* o) { return o->get_component<平台::Image>()->sprite(); }
    static 平台::SpritePtr 图标(const std::string& 物品) {
        return 平台::Resources::load_sprite("图标/" + 物品);
    }
};

TEST_F(格子图标与数量测试, 数量在格子右下角的底色上不压住图) {
    // The limits below are absolute sizes (48 wide, 3 from the corner, 7 per digit), so the screen
    // size is fixed first.
    平台::Input::get().set_screen_size(1280, 720);
    放入("木头", 5);
    放入("碎石", 1);
    背包组件().添加物品("碎石", 2147483647); // joins in play saturate at the int maximum
    放入("木刀", 1);
    面板().更新背包UI(背包组件().背包物品);
    // Cells of the previous redraw go only at the end of a frame; without this step the lookups by
    // name could meet old ones.
    step();

    struct 情形 {
        const char* 名称;
        const char* 数量; // nullptr: no count shown
    };
    // The shortest count, the widest an int can show (ten digits), and an item without one.
    const 情形 表[] = {{"木头", "5"}, {"碎石", "2147483647"}, {"木刀", nullptr}};
    for (const auto& c : 表) {
        SCOPED_TRACE(c.名称);
        auto* 格 = 格子(c.名称);
        ASSERT_NE(格, nullptr);
        auto* 图标对象 = 格->find_child("图标");
        auto* 数量 = 格->find_child("数量");
        auto* 底 = 格->find_child("数量底");
        ASSERT_TRUE(图标对象 && 数量 && 底);
        EXPECT_EQ(图(图标对象), 图标(c.名称));
        const UiRect 格框 = 矩形(格), 图框 = 矩形(图标对象), 名框 = 矩形(格->find_child("名称"));
        EXPECT_TRUE(在内(图框, 格框));
        EXPECT_GE(图框.size().x, 48.0f) << "readable at 48 px on the reference screen";
        EXPECT_FALSE(相交(名框, 图框));
        if (!c.数量) {
            EXPECT_FALSE(数量->active_self()) << "a kind that never stacks shows no count";
            EXPECT_FALSE(底->active_self());
            // The remaining checks measure the count, which is hidden for this item.
            continue;
        }
        ASSERT_TRUE(数量->active_self());
        ASSERT_TRUE(底->active_self());
        EXPECT_EQ(文本(数量), c.数量);
        const UiRect 数框 = 矩形(数量), 底框 = 矩形(底);
        EXPECT_TRUE(在内(数框, 格框));
        EXPECT_TRUE(在内(数框, 底框)) << "the backing is under all of the count";
        EXPECT_NEAR(数框.max.x, 格框.max.x, 3.0f) << "right edge";
        EXPECT_NEAR(数框.min.y, 格框.min.y, 3.0f) << "bottom edge";
        EXPECT_LE(数框.size().y, 格框.size().y * 0.25f) << "small";
        EXPECT_FALSE(相交(数框, 图框)) << "not over the picture";
        EXPECT_FALSE(相交(数框, 名框));
        // Grown to fit its digits, from the corner.
        EXPECT_GE(数框.size().x, 7.0f * static_cast<float>(std::string(c.数量).size()));
    }
    EXPECT_LT(矩形(格子("木头")->find_child("数量")).size().x, 矩形(格子("木头")).size().x * 0.4f);

    // The backing is drawn before (under) the digits.
    std::vector<平台::UiDrawItem> 画面;
    平台::UiSystem::get().collect_draw_list(画面);
    // -1 means not found. Once the backing is known to be at 0 or later, a greater text index also
    // proves that the text was drawn.
    int 底序 = -1, 字序 = -1;
    for (int i = 0; i < static_cast<int>(画面.size()); ++i) {
        if (画面[i].object == 格子("木头")->find_child("数量底")) 底序 = i;
        if (画面[i].object == 格子("木头")->find_child("数量")) 字序 = i;
    }
    ASSERT_GE(底序, 0);
    EXPECT_GT(字序, 底序);
}

TEST_F(格子图标与数量测试, 装备栏和商店的货物显示物品自己的图标) {
    auto 刀 = 放入("木刀", 1);
    面板().装备方法(刀);
    step();
    EXPECT_EQ(面板().武器图标->sprite(), 图标("木刀"));
    auto* 底框 = 面板().武器图标->object().parent()->find_child("武器底框");
    ASSERT_NE(底框, nullptr);
    EXPECT_TRUE(在内(矩形(&面板().武器图标->object()), 矩形(底框)));

    auto* 商店 = engine().find_by_path("画布/商店背景");
    ASSERT_NE(商店, nullptr);
    // The shop's entries are measured only after it has been activated and a frame has run.
    商店->set_active(true);
    step();
    auto* 列表 = 商店->find_child("物品列表/内容");
    ASSERT_NE(列表, nullptr);
    int 条目数 = 0;
    for (auto& 条目 : 列表->children()) {
        SCOPED_TRACE(条目->name());
        auto* 图标对象 = 条目->find_child("图标");
        ASSERT_NE(图标对象, nullptr);
        // Each entry is named after its item, so its name also gives the expected icon.
        EXPECT_EQ(图(图标对象), 图标(条目->name()));
        EXPECT_EQ(图(条目.get()), nullptr) << "the entry itself is the plain cell";
        const UiRect 框 = 矩形(条目.get()), 图框 = 矩形(图标对象);
        EXPECT_TRUE(在内(图框, 框));
        EXPECT_FALSE(相交(图框, 矩形(条目->find_child("名称"))))
            << "the name is under the picture, not over it";
        ++条目数;
    }
    // Without this count an empty list would pass, since the loop would check nothing.
    EXPECT_EQ(条目数, 7);
}

} // namespace
