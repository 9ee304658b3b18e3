// The object pool: buttons and texts, world objects by template, growth, order and the hooks.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Log.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;

// Counts the pool's calls; lives on a child so the descendant walk is covered too.
class 计数器 : public 平台::Behaviour<计数器>, public I可池化 {
  public:
    // Plain totals, so a test can tell a hook that ran twice from one that ran once or not at all.
    int 激活 = 0, 回收 = 0;
    void 对象激活时() override { ++激活; }
    void 对象回收时() override { ++回收; }
};

// Templates and pool are built inside the load callback, so they exist when the scene starts;
// tests then reach the pool through its singleton.
class 对象池测试 : public 测试::EngineTest {
  protected:
    Object* 模板(const std::string& 名) {
        auto* t = engine().create_template(名);
        engine().create_template("部件", t)->add_component<计数器>();
        return t;
    }
    // The templates and counts are assigned after add_component, so the pool can fill its queues
    // only later, when it starts. Filling them while being added would find these fields empty.
    对象池* 建池(std::vector<对象池::池配置> 配置) {
        auto* 按钮 = engine().create_template("拾取按钮");
        按钮->add_component<平台::Button>();
        auto* 文本 = engine().create_template("提示文本");
        文本->add_component<平台::Text>();
        auto* 池 = engine().create("对象池")->add_component<对象池>();
        池->按钮预制体 = 平台::Handle<平台::Button>(按钮->get_component<平台::Button>());
        池->获得提示文本预制体 = 平台::Handle<平台::Text>(文本->get_component<平台::Text>());
        池->所有池配置 = std::move(配置);
        return 池;
    }
    static 对象池::池配置 配(Object* t, int n) { return {平台::Handle<Object>(t), n}; }
};

// Buttons and texts behave alike: ten made on start, growth past them, parent and unit scale on
// hand-out, the top level on return, and a second return of an idle one ignored.
TEST_F(对象池测试, 按钮与文本的交出和收回) {
    load("池", [&] { 建池({}); });
    step();
    auto& 池 = *对象池::单列;
    auto* 父 = engine().create("列表");
    // A parent scale other than 1 shows that the local scale is really set to 1; keeping the world
    // scale on reparenting would give 0.5.
    父->set_local_scale({2, 2, 2});
    struct 种类 {
        const char* 名;
        std::function<平台::Component*()> 取;
        std::function<void(平台::Component*)> 还;
        std::function<std::size_t()> 空闲;
    };
    const 种类 表[] = {
        {"按钮", [&] { return static_cast<平台::Component*>(池.获取按钮(父)); },
         [&](平台::Component* c) { 池.回收按钮(static_cast<平台::Button*>(c)); },
         [&] { return 池.空闲按钮数量(); }},
        {"文本", [&] { return static_cast<平台::Component*>(池.获取文本(父)); },
         [&](平台::Component* c) { 池.回收文本(static_cast<平台::Text*>(c)); },
         [&] { return 池.空闲文本数量(); }},
    };
    for (const auto& k : 表) {
        SCOPED_TRACE(k.名);
        EXPECT_EQ(k.空闲(), 10u);
        std::vector<平台::Component*> 出;
        // One more than the ten made at the start, so the last request finds the queue empty and
        // must create its object.
        for (int i = 0; i < 11; ++i)
            出.push_back(k.取());
        EXPECT_EQ(k.空闲(), 0u);
        for (auto* c : 出) {
            EXPECT_TRUE(c->object().active_self());
            EXPECT_EQ(c->object().parent(), 父);
            EXPECT_EQ(c->object().local_scale(), 平台::Vec3(1.0f));
        }
        for (auto* c : 出)
            k.还(c);
        EXPECT_EQ(k.空闲(), 11u) << "the fresh one joins on return";
        k.还(出.front());
        EXPECT_EQ(k.空闲(), 11u) << "an idle one returned again is not queued twice";
        EXPECT_FALSE(出.front()->object().active_self());
        EXPECT_EQ(出.front()->object().parent(), nullptr);
        // First in, first out.
        EXPECT_EQ(k.取(), 出.front());
    }
}

TEST_F(对象池测试, 世界对象按模板先进先出并在空时逐个增长) {
    Object *甲, *乙;
    load("池", [&] {
        甲 = 模板("甲");
        乙 = 模板("乙");
        // One template has a stock of two and the other none, to cover both a filled queue that
        // runs dry and one that begins empty.
        建池({配(甲, 2), 配(乙, 0)});
    });
    auto& 池 = *对象池::单列;
    EXPECT_EQ(池.空闲数量(甲), 2u);
    EXPECT_EQ(池.空闲数量(乙), 0u);

    auto* a = 池.获取对象(甲, {1, 2, 3}, 平台::Quat(1, 0, 0, 0));
    auto* b = 池.获取对象(甲, {4, 5, 6}, 平台::Quat(1, 0, 0, 0));
    auto* c = 池.获取对象(甲, {7, 8, 9}, 平台::Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(池.空闲数量(甲), 0u) << "an empty queue makes one and stays empty";
    // An object made on demand needs the marker too, since its return finds the right queue
    // through it.
    EXPECT_EQ(c->get_component<池对象标识>()->原始预制体.get(), 甲);
    EXPECT_EQ(a->position(), 平台::Vec3(1, 2, 3));
    EXPECT_TRUE(c->active_self());
    // Taken from the object made on demand, so the count of 1 shows that fresh objects get the
    // activation hook as well.
    auto* 计 = c->find_child("部件")->get_component<计数器>();
    EXPECT_EQ(计->激活, 1);

    // Returned in the order c, a while b stays out, so the queue holds two. The requests below
    // must yield c first; a stack would yield a.
    池.回收对象(c);
    池.回收对象(a);
    EXPECT_EQ(计->回收, 1);
    EXPECT_FALSE(c->active_self());
    EXPECT_EQ(c->position(), 平台::Vec3(7, 8, 9)) << "placement is left as it was";
    池.回收对象(c);
    EXPECT_EQ(池.空闲数量(甲), 2u) << "returned twice, queued once";
    // The ignored second return must not run the hook again either.
    EXPECT_EQ(计->回收, 1);
    EXPECT_EQ(池.获取对象(甲, {0, 0, 0}, 平台::Quat(1, 0, 0, 0)), c);
    EXPECT_EQ(池.获取对象(甲, {0, 0, 0}, 平台::Quat(1, 0, 0, 0)), a);
    EXPECT_EQ(计->激活, 2);

    auto* d = 池.获取对象(乙, {0, 0, 0}, 平台::Quat(1, 0, 0, 0));
    ASSERT_NE(d, nullptr) << "a count of 0 makes its first object on request";
    EXPECT_NE(d->get_component<池对象标识>(), nullptr);
}

TEST_F(对象池测试, 重复配置跳过而其余照常) {
    Object *甲, *乙;
    load("池", [&] {
        甲 = 模板("甲");
        乙 = 模板("乙");
        // The first entry for a template wins: the stock is 1, not 4 or 5. The entry after the
        // duplicate must still be set up.
        建池({配(甲, 1), 配(甲, 4), 配(乙, 3)});
    });
    auto& 池 = *对象池::单列;
    EXPECT_EQ(log_count("对象池配置重复，已跳过: 甲"), 1);
    EXPECT_EQ(池.空闲数量(甲), 1u);
    EXPECT_EQ(池.空闲数量(乙), 3u);
    EXPECT_NE(池.获取对象(乙, {0, 0, 0}, 平台::Quat(1, 0, 0, 0)), nullptr);
}

TEST_F(对象池测试, 未配置的模板和没有标识的对象) {
    Object *甲, *丙;
    load("池", [&] {
        甲 = 模板("甲");
        丙 = 模板("丙");
        建池({配(甲, 1)});
    });
    auto& 池 = *对象池::单列;
    EXPECT_EQ(池.获取对象(丙, {0, 0, 0}, 平台::Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(logged("对象池未配置该预制体: 丙"));

    auto* 外来 = engine().create("外来");
    池.回收对象(外来);
    EXPECT_TRUE(logged("对象未正确初始化或缺少池对象标识组件"));
    // A refused object is left as it was, neither hidden nor queued.
    EXPECT_TRUE(外来->active_self());

    // Marked for a template the pool has no queue for.
    外来->add_component<池对象标识>()->原始预制体 = 平台::Handle<Object>(丙);
    // The marker is now present, so the refusal comes from the lookup of the queue and logs a
    // different message.
    池.回收对象(外来);
    EXPECT_TRUE(logged("找不到对应的对象池: 丙"));
    EXPECT_TRUE(外来->active_self());
}

TEST_F(对象池测试, 第二个对象池销毁自己的对象) {
    load("池", [&] {
        建池({});
        建池({});
    });
    // The surplus object is counted a frame later, once its destruction has been carried out.
    step();
    EXPECT_EQ(engine().find_components<对象池>().size(), 1u);
}

} // namespace
