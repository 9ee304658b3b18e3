// The season shows in the grass: the clock recolours the real terrain's chunks when the season
// changes, and only then, so the idle screens see the same meshes frame after frame.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Preferences.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "平台/Time.h"
#include "平台/render/Renderer.h"
#include "平台/terrain/Terrain.h"
#include "脚本/存储/新游戏.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

class 季节颜色测试 : public 测试::EngineTest {
  protected:
    void 构建(int 月) {
        平台::Preferences::set_int("存档", 0);
        load("季节场景", [&] {
            engine().create("新游戏")->add_component<新游戏>();
            地形 = engine().create("地形")->add_component<平台::Terrain>();
            地形->set_size({16.0f, 4.0f, 16.0f});
            // Flat at mid height: every vertex is grass, none sand or rock.
            地形->set_heights(9, std::vector<float>(81, 0.5f));
            地形->colours.sand_height = -5.0f;
            平台::Terrain::ChunkSettings s;
            s.cells = 4;
            块 = 地形->add_chunk_renderers(平台::Material::make("地形"), s);
            钟 = engine().create("时间与季节系统")->add_component<时间与季节系统>();
            钟->时间季节 = 平台::Handle<时间与季节系统>(钟);
            钟->月 = 月;
        });
        新游戏::单列->是否有存档 = false;
    }
    // The first chunk's colour at its first vertex (all of them are the same grass here).
    平台::Vec4 草色() const { return 块.front()->mesh()->colors.front(); }

    平台::Terrain* 地形 = nullptr;
    std::vector<平台::Renderer*> 块;
    时间与季节系统* 钟 = nullptr;
};

TEST_F(季节颜色测试, 草色随季节变化且只在换季时换网格) {
    构建(3);
    step();
    ASSERT_EQ(块.size(), 4u);
    const std::pair<int, int> 表[] = {{3, 0}, {7, 1}, {10, 2}, {1, 3}, {4, 0}};
    平台::Vec4 上一季{-1.0f};
    for (auto [月, 季] : 表) {
        SCOPED_TRACE(月);
        钟->设置时间(1, 月, 1, 12, 0);
        step();
        const auto 想要 = 时间与季节系统::季节草色[static_cast<std::size_t>(季)];
        for (auto* r : 块)
            for (auto& c : r->mesh()->colors)
                ASSERT_EQ(c, 想要);
        // The coarser levels are recoloured too.
        ASSERT_FALSE(块.front()->mesh()->lods.empty());
        EXPECT_EQ(块.front()->mesh()->lods.back().mesh->colors.front(), 想要);
        EXPECT_NE(草色(), 上一季);
        上一季 = 草色();
        // Frames inside the season keep the very same meshes.
        const auto* 网格 = 块.front()->mesh().get();
        step(30);
        EXPECT_EQ(块.front()->mesh().get(), 网格);
    }
    // The four seasons are four different greens and browns.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(时间与季节系统::季节草色[i], 时间与季节系统::季节草色[j]);
}

TEST_F(季节颜色测试, 换季只改颜色不改地形) {
    构建(3);
    step();
    ASSERT_EQ(块.size(), 4u);
    const auto 前 = 块.front()->mesh();
    const auto 高度 = 地形->heights();
    钟->设置时间(1, 12, 1, 12, 0);
    step();
    const auto 后 = 块.front()->mesh();
    ASSERT_NE(前, 后);
    EXPECT_EQ(前->positions, 后->positions);
    EXPECT_EQ(前->indices, 后->indices);
    EXPECT_EQ(前->lods.size(), 后->lods.size());
    EXPECT_EQ(地形->heights(), 高度);
    // Nothing of the look is saved: the clock's file holds the six counters alone.
    ASSERT_TRUE(钟->存储());
    const auto 文本 = 平台::Storage::read_text(save_path("时间数据.json"));
    ASSERT_TRUE(文本);
    std::vector<std::string> 键;
    const auto 根 = 平台::Json::parse(*文本);
    for (auto& [k, v] : 根.items())
        键.push_back(k);
    EXPECT_EQ(键, (std::vector<std::string>{"年", "月", "日", "小时", "分钟", "秒"}));
}

} // namespace
