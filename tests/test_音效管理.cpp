// The two sound players: sounds and sources by index, and the warnings for bad ones.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "全局UI音效管理.h"
#include "平台/audio/AudioClip.h"
#include "游戏场景音效管理.h"

namespace {

using 平台::AudioClipPtr;

// A constant sample is enough, since the tests look only at which clip a source holds and whether
// it is playing.
AudioClipPtr 片段(const std::string& 名, float 秒) {
    return 平台::AudioClip::generate(名, 秒, 8000, [](float) { return 0.1f; });
}

class 音效管理测试 : public 测试::EngineTest {
  protected:
    // Call it inside a load callback, as the tests do. The player and its sources share one
    // object, and clip i is named 音i and lasts 0.5 s, which the waits below depend on.
    template <class T> T* 建(const std::string& 名, int 源数, int 片段数) {
        auto* o = engine().create(名);
        auto* p = o->add_component<T>();
        for (int i = 0; i < 源数; ++i)
            p->主音效.push_back(平台::Handle<平台::AudioSource>(o->add_component<平台::AudioSource>()));
        for (int i = 0; i < 片段数; ++i)
            p->音效列表.push_back(片段("音" + std::to_string(i), 0.5f));
        return p;
    }
};

TEST_F(音效管理测试, 界面音效按索引播放而无效索引只警告) {
    全局UI音效管理* p = nullptr;
    load("菜单", [&] { p = 建<全局UI音效管理>("全局UI音效管理", 2, 4); });
    struct 例 {
        int 音效, 音源;
        const char* 日志;
    };
    // Each row has one bad index: with 4 clips and 2 sources the valid ranges are 0 to 3 and 0 to
    // 1.
    const 例 表[] = {
        {5, 0, "音效索引无效: 5 (音效列表数量: 4)"},
        {-1, 0, "音效索引无效: -1 (音效列表数量: 4)"},
        {1, 2, "音源索引无效: 2 (主音效数量: 2)"},
        {1, -1, "音源索引无效: -1 (主音效数量: 2)"},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.日志);
        p->播放音效(e.音效, e.音源);
        EXPECT_TRUE(logged(e.日志));
        // Holds for every row because the first valid call comes only after the loop.
        EXPECT_FALSE(p->主音效[0]->playing());
        EXPECT_FALSE(p->主音效[1]->playing());
    }
    p->播放音效(3, 1);
    EXPECT_TRUE(logged("播放音效: 音效索引=3, 音源=1"));
    EXPECT_TRUE(p->主音效[1]->playing());
    EXPECT_EQ(p->主音效[1]->clip(), p->音效列表[3]);
}

TEST_F(音效管理测试, 世界音效先停零号源并在播完后记录) {
    游戏场景音效管理* p = nullptr;
    load("游戏", [&] { p = 建<游戏场景音效管理>("游戏场景音效管理", 3, 5); });
    p->播放音效(0, 0);
    EXPECT_TRUE(p->主音效[0]->playing());
    p->播放音效(1, 1);
    p->播放音效(2, 2);
    EXPECT_FALSE(p->主音效[0]->playing()) << "any world sound cuts source 0";
    EXPECT_TRUE(p->主音效[1]->playing());
    EXPECT_TRUE(p->主音效[2]->playing());
    p->播放音效(4, 0);
    EXPECT_EQ(p->主音效[0]->clip(), p->音效列表[4]);
    EXPECT_TRUE(p->主音效[0]->playing());

    // Four calls have been made by now: clips 0, 1, 2 and 4. The 0.6 s step outlasts the 0.5 s
    // clips, and the count of 4 includes clip 0, although it was cut short on source 0.
    EXPECT_EQ(log_count("音效播放完毕"), 0);
    step_seconds(0.6);
    EXPECT_EQ(log_count("音效播放完毕"), 4);

    p->播放音效(5, 0);
    EXPECT_TRUE(logged("音效索引无效或没有设置音效源"));
    // A source outside the list is refused like the interface player refuses it.
    p->播放音效(1, 3);
    EXPECT_TRUE(logged("音源索引无效: 3 (主音效数量: 3)"));
}

TEST_F(音效管理测试, 第二个实例销毁自己) {
    load("游戏", [&] {
        建<游戏场景音效管理>("甲", 1, 1);
        建<游戏场景音效管理>("乙", 1, 1);
        建<全局UI音效管理>("丙", 1, 1);
        建<全局UI音效管理>("丁", 1, 1);
    });
    // The duplicates are looked up only after a frame has run; the first of each type built stays
    // the 单列.
    step();
    EXPECT_EQ(游戏场景音效管理::单列->object().name(), "甲");
    EXPECT_EQ(全局UI音效管理::单列->object().name(), "丙");
    EXPECT_EQ(engine().find_by_name("乙"), nullptr);
    EXPECT_EQ(engine().find_by_name("丁"), nullptr);
}

} // namespace

namespace {

TEST_F(音效管理测试, 反馈音效在自己的源上播放不打断零号源而缺源时只警告一次) {
    游戏场景音效管理* p = nullptr;
    load("游戏", [&] { p = 建<游戏场景音效管理>("游戏场景音效管理", 3, 8); });
    // 建 leaves 反馈音源 unset, so both calls lack a source, yet only one warning is logged.
    p->播放反馈音效(6);
    p->播放反馈音效(7);
    EXPECT_EQ(log_count("没有反馈音源，受伤和落空的声音不播放"), 1);

    p->反馈音源 = 平台::Handle<平台::AudioSource>(p->object().add_component<平台::AudioSource>());
    p->播放音效(0, 0);
    p->播放反馈音效(6);
    EXPECT_TRUE(p->主音效[0]->playing()) << "the swing goes on under the cry";
    EXPECT_EQ(p->反馈音源->clip(), p->音效列表[6]);
    EXPECT_TRUE(p->反馈音源->playing());
    // Index 8 is one past the eight clips; the refused call leaves clip 6 on the source.
    p->播放反馈音效(8);
    EXPECT_TRUE(logged("音效索引无效或没有设置音效源"));
    EXPECT_EQ(p->反馈音源->clip(), p->音效列表[6]);
}

} // namespace
