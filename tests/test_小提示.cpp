// The tips ticker: slides and switches in real time, counts only while the backpack is open.
#include <cmath>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "小提示.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"

namespace {

class 小提示测试 : public 测试::EngineTest {
  protected:
    void 放置(float 移动速度 = 50.0f) {
        load("提示", [&] {
            auto* o = engine().create("小提示");
            平台::RectTransform::of(*o).set_anchored_position({0, 100});
            o->add_component<平台::Text>()->set_text("开始");
            提示 = o->add_component<小提示>();
            提示->提示 = {"甲", "乙", "丙"};
            提示->移动速度 = 移动速度;
        });
    }
    float y() { return 平台::RectTransform::of(提示->object()).anchored_position().y; }
    // Runs the frames and counts the slides that ended (a tip was switched in).
    int 到达次数(double 秒) {
        int n = 0;
        bool 之前 = 提示->是否已到达目标位置();
        for (int i = 0; i < static_cast<int>(秒 * 60.0 + 0.5); ++i) {
            step();
            const bool 现在 = 提示->是否已到达目标位置();
            if (现在 && !之前) ++n;
            之前 = 现在;
        }
        return n;
    }
    小提示* 提示 = nullptr;
};

TEST_F(小提示测试, 第一次滑动后换成提示并回到原位) {
    放置();
    step();
    EXPECT_FLOAT_EQ(提示->文本->color().a, 0.0f) << "invisible until the backpack opens";
    step_seconds(1);
    EXPECT_NEAR(y(), 90.0f, 0.5f) << "halfway after 1 s at speed 50";
    EXPECT_FALSE(提示->是否已到达目标位置());
    step_seconds(1.1);
    EXPECT_TRUE(提示->是否已到达目标位置());
    EXPECT_FLOAT_EQ(y(), 100.0f);
    const std::string 文本 = 提示->文本->text();
    EXPECT_TRUE(文本 == "甲" || 文本 == "乙" || 文本 == "丙") << 文本;
}

TEST_F(小提示测试, 背包关闭时停在当前一轮) {
    放置();
    step_seconds(2.2);
    ASSERT_TRUE(提示->是否已到达目标位置());
    EXPECT_EQ(到达次数(10), 0);
    EXPECT_FLOAT_EQ(y(), 100.0f);
    EXPECT_FLOAT_EQ(提示->时间, 1.0f);
}

TEST_F(小提示测试, 背包打开时每三秒真实时间换一条即使暂停) {
    放置();
    step_seconds(2.2);
    提示->是否计时 = true;
    平台::Time::set_scale(0.0f);
    EXPECT_EQ(到达次数(9.3), 3);
    提示->是否计时 = false;
    EXPECT_LE(到达次数(6), 1) << "closing lets at most the running slide finish";
    提示->是否计时 = true;
    EXPECT_GE(到达次数(6), 1) << "and opening again resumes it";
}

// On a canvas drawn at half size the 20-unit slide is 10 screen pixels: the line moves a whole pixel
// at a time, so the frames between two pixels leave the screen as it was.
TEST_F(小提示测试, 滑动按整像素移动) {
    load("提示", [&] {
        auto* 画布 = engine().create("画布");
        画布->set_local_scale({0.5f, 0.5f, 1.0f});
        auto* o = engine().create("小提示", 画布);
        平台::RectTransform::of(*o).set_anchored_position({0, 100});
        o->add_component<平台::Text>()->set_text("开始");
        提示 = o->add_component<小提示>();
        提示->提示 = {"甲"};
        提示->移动速度 = 50.0f;
    });
    std::vector<float> 位置;
    for (int i = 0; i < 130 && !提示->是否已到达目标位置(); ++i) {
        if (位置.empty() || 位置.back() != y()) 位置.push_back(y());
        step();
    }
    ASSERT_TRUE(提示->是否已到达目标位置());
    EXPECT_EQ(位置.size(), 11u) << "the start and one position a pixel";
    for (float p : 位置)
        EXPECT_FLOAT_EQ((100.0f - p) * 0.5f, std::round((100.0f - p) * 0.5f)) << p;
    EXPECT_FLOAT_EQ(位置.back(), 80.0f);
}

TEST_F(小提示测试, 移动速度无效时用默认值) {
    放置(0.0f);
    step_seconds(2.2);
    EXPECT_TRUE(logged("小提示的移动速度必须大于 0"));
    EXPECT_TRUE(提示->是否已到达目标位置());
}

} // namespace
