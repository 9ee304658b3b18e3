// Campfires in the game scene: placed through build mode they burn for their lifetime and leave
// with their record; the record mirrors the time left, so a continue burns out at the same point;
// the countdown stops while paused; and an id from the file never names a real preference.
#include <gtest/gtest.h>

#include "平台/Preferences.h"
#include "平台/Time.h"
#include "平台/Uuid.h"
#include "火堆.h"
#include "support/游戏/建造测试.h"

namespace {

using 平台::Json;
using 平台::Vec3;

// Places campfires and steps game time in thirds of a second, 过(100) being 300 frames, then
// compares the live component with its record in the building registry. The two are tied by the
// fire's ID, which also survives a save and a restart. The two lifetime tests stop just before and
// just after the expected end, so an early and a late burn-out both fail. Another test writes the
// save file by hand to try an ID that is not a UUID.
class 火堆测试 : public 测试::建造测试 {
  protected:
    // Game seconds in frames of 1/3 s, the longest frame the clock takes.
    void 过(double 秒) { step(static_cast<int>(秒 * 3.0 + 0.5), 1.0 / 3.0); }
    火堆* 火() {
        auto 全部 = engine().find_components<火堆>();
        return 全部.empty() ? nullptr : 全部.front();
    }
    // Points into the registry's vector, so the result is good only until that list changes; the
    // tests look the record up again by ID.
    const 建筑物信息* 记录(const std::string& ID) {
        for (const auto& 信息 : 注册表().建筑物数据)
            if (信息.建筑物ID == ID) return &信息;
        return nullptr;
    }
    平台::Object* 工作台按钮() { return &数据链接::单列->打开工作台按钮->object(); }
    void 继续() {
        测试::重新启动();
        进入游戏(true);
        step();
    }
};

TEST_F(火堆测试, 放下的火堆燃烧三百秒后连同记录一起消失) {
    ASSERT_NE(放置("木火堆", {4, 0, 4}), nullptr);
    auto* f = 火();
    ASSERT_NE(f, nullptr);
    // Copied now, since f is gone once the fire has burnt out and the record is still looked up by
    // this ID.
    const std::string ID = f->火堆ID;
    EXPECT_TRUE(测试::是UUID(ID));
    ASSERT_NE(记录(ID), nullptr);
    工作台按钮()->set_active(true);
    过(100);
    EXPECT_NEAR(记录(ID)->销毁时间, 200.0f, 0.5f);
    // 100 + 199 = 299 s, one second short of the lifetime; the next 2 s go past it.
    过(199);
    ASSERT_NE(火(), nullptr);
    EXPECT_TRUE(工作台按钮()->active_self());
    过(2);
    EXPECT_EQ(火(), nullptr);
    EXPECT_EQ(记录(ID), nullptr);
    EXPECT_TRUE(logged("隐藏"));
    EXPECT_FALSE(工作台按钮()->active_self());
}

TEST_F(火堆测试, 一百秒后存档继续时只烧剩下的时间) {
    ASSERT_NE(放置("木火堆", {-4, 0, 4}), nullptr);
    const std::string ID = 火()->火堆ID;
    过(100);
    ASSERT_TRUE(注册表().保存建筑物数据());
    const auto 文件 = Json::parse(测试::读文件(save_path("建筑物数据.json")));
    ASSERT_EQ(文件["建筑物数据"].size(), 1u);
    EXPECT_NEAR(文件["建筑物数据"][0]["销毁时间"].get<float>(), 200.0f, 0.5f);

    继续();
    auto* f = 火();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->火堆ID, ID);
    // About 200 s were left, so 199 s keeps it alive and 201 s ends it; a fire restarted at 300 s
    // would still burn.
    过(199);
    ASSERT_NE(火(), nullptr);
    过(2);
    EXPECT_EQ(火(), nullptr);
    EXPECT_EQ(记录(ID), nullptr);
}

TEST_F(火堆测试, 暂停时不倒计时) {
    ASSERT_NE(放置("木火堆", {4, 0, -4}), nullptr);
    const std::string ID = 火()->火堆ID;
    过(10);
    const float 剩 = 记录(ID)->销毁时间;
    平台::Time::set_scale(0.0f);
    // Longer than the whole 300 s lifetime, so a countdown that ignored the time scale would have
    // ended the fire.
    过(400);
    平台::Time::set_scale(1.0f);
    ASSERT_NE(火(), nullptr);
    EXPECT_EQ(记录(ID)->销毁时间, 剩);
}

TEST_F(火堆测试, 烧完时只删除真正UUID命名的设置) {
    const std::string UUID = "0f8e4c2a-1b3d-4e5f-9a6b-7c8d9e0f1a2b";
    const Json 文件 = {{"建筑物数据", Json::array({{{"销毁时间", 1.0},
                                                    {"建筑物ID", "存档"},
                                                    {"位置", {{"x", 2}, {"y", 0}, {"z", 2}}},
                                                    {"建筑物类型", "木火堆(Clone)"}},
                                                   {{"销毁时间", 1.5},
                                                    {"建筑物ID", UUID},
                                                    {"位置", {{"x", -2}, {"y", 0}, {"z", 2}}},
                                                    {"建筑物类型", "木火堆(Clone)"}}})}};
    测试::写文件(save_path("建筑物数据.json"), 文件.dump());
    继续();
    平台::Preferences::set_int(UUID, 5);
    ASSERT_EQ(engine().find_components<火堆>().size(), 2u);
    过(3);
    EXPECT_TRUE(engine().find_components<火堆>().empty());
    EXPECT_TRUE(注册表().建筑物数据.empty());
    // This setting has the same name as the first fire's ID; reading the default -1 would mean the
    // burn-out had deleted it.
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 1);
    EXPECT_FALSE(平台::Preferences::has_key(UUID));
    EXPECT_TRUE(logged("火堆ID不是有效的UUID，不删除同名设置：存档"));
}

TEST_F(火堆测试, UUID的形式) {
    // The rejected forms are upper case, version digit 1 instead of 4, missing hyphens, ordinary
    // words and the empty string.
    const std::pair<const char*, bool> 表[] = {{"0f8e4c2a-1b3d-4e5f-9a6b-7c8d9e0f1a2b", true},
                                               {"0F8E4C2A-1B3D-4E5F-9A6B-7C8D9E0F1A2B", false},
                                               {"0f8e4c2a-1b3d-1e5f-9a6b-7c8d9e0f1a2b", false},
                                               {"0f8e4c2a1b3d4e5f9a6b7c8d9e0f1a2b", false},
                                               {"存档", false},
                                               {"", false},
                                               {"摄像机灵敏度", false}};
    for (const auto& [文本, 是] : 表)
        EXPECT_EQ(火堆::是UUID(文本), 是) << 文本;
    EXPECT_TRUE(火堆::是UUID(平台::Uuid::v4()));
}

} // namespace
