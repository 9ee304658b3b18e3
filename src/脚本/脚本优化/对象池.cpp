/*
 * Lends out idle objects and takes them back, making a new one when a queue has none left. World
 * objects have one queue per template id, filled in on_create; buttons and texts have one queue
 * each, filled in on_start. The queues hold only what was prefilled or given back, so an object
 * that is out has to be returned by its user. A world object finds its queue through its 池对象标识, a
 * button or text through the method called.
 */
#include "脚本/脚本优化/对象池.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/ui/RectTransform.h"

namespace {

// Takes from the front while returns join the back, so the object idle longest goes out first. An
// empty handle tells the caller to make a new one.
template <class T> 平台::Handle<T> 取出空闲(std::deque<平台::Handle<T>>& 队) {
    // Something may have destroyed an idle object (a scene tear-down, a careless user): skip it.
    while (!队.empty()) {
        auto h = std::move(队.front());
        队.pop_front();
        if (h) return h;
    }
    return {};
}

template <class T> T* 克隆组件(const 平台::Handle<T>& 模板组件, 平台::Object* 父物体) {
    if (!模板组件) return nullptr;
    auto* 对象 = 平台::engine().instantiate(&模板组件->object(), 父物体);
    return 对象->template get_component<T>();
}

template <class T>
T* 交出(std::deque<平台::Handle<T>>& 队, const 平台::Handle<T>& 模板, 平台::Object* 父物体) {
    T* c = 取出空闲(队).get();
    // An empty queue makes a fresh one; it joins the queue only when it is given back.
    if (!c) c = 克隆组件(模板, nullptr);
    if (!c) return nullptr;
    auto& o = c->object();
    o.set_active(true);
    // Placed at the parent's own point, whatever it held before: an idle object sits at the top
    // level, where a kept placement would be a corner of the screen.
    o.set_parent(父物体, false);
    o.set_local_position(平台::Vec3(0.0f));
    o.set_local_rotation(平台::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    o.set_local_scale(平台::Vec3(1.0f));
    if (auto* 矩形 = o.template get_component<平台::RectTransform>())
        矩形->set_anchored_position({0.0f, 0.0f});
    return c;
}

template <class T> void 收回(std::deque<平台::Handle<T>>& 队, T* c) {
    if (!c || !c->alive()) return;
    // Buttons and texts carry no idle flag, so the queue itself is searched. Queued twice, one
    // object would be lent to two users at once.
    if (std::any_of(队.begin(), 队.end(), [&](const auto& h) { return h.get() == c; })) return;
    auto& o = c->object();
    o.set_active(false);
    o.set_parent(nullptr, false);
    队.push_back(平台::Handle<T>(c));
}

} // namespace

void 对象池::on_create() {
    if (!平台::claim_single(单列, this)) return;
    初始化对象池();
}

void 对象池::初始化对象池() {
    池字典.clear();
    for (const auto& 配置 : 所有池配置) {
        if (!配置.预制体) {
            平台::Log::warn("对象池配置没有预制体，已跳过");
            continue;
        }
        const auto 键 = 配置.预制体.id();
        // The first entry wins and the counts are not added: entries of 10 and 5 for one template
        // leave 10 idle objects.
        if (池字典.count(键)) {
            // One content slip must not take every later template's drops with it.
            平台::Log::warn("对象池配置重复，已跳过: " + 配置.预制体->name());
            continue;
        }
        队列 q;
        q.预制体 = 配置.预制体;
        // A count of 0 prefills nothing, yet the queue is still registered, so 获取对象 accepts the
        // template and makes its objects on demand.
        for (int i = 0; i < 配置.初始数量; ++i) {
            auto* o = 创建新对象(配置.预制体.get());
            o->get_component<池对象标识>()->是否空闲 = true;
            q.对象.push_back(平台::Handle<平台::Object>(o));
        }
        池字典.emplace(键, std::move(q));
    }
}

// The new object is inactive but neither queued nor marked idle: 初始化对象池 does both, while 获取对象
// hands it straight out.
平台::Object* 对象池::创建新对象(平台::Object* 预制体) {
    auto* o = 平台::engine().instantiate(预制体, nullptr);
    o->add_component<池对象标识>()->原始预制体 = 平台::Handle<平台::Object>(预制体);
    o->set_active(false);
    return o;
}

void 对象池::on_start() {
    按钮列表.clear();
    文本列表.clear();
    for (int i = 0; i < 初始数量; ++i) {
        if (auto* b = 克隆组件(按钮预制体, nullptr)) {
            b->object().set_active(false);
            按钮列表.push_back(平台::Handle<平台::Button>(b));
        }
        if (auto* t = 克隆组件(获得提示文本预制体, nullptr)) {
            t->object().set_active(false);
            文本列表.push_back(平台::Handle<平台::Text>(t));
        }
    }
}

平台::Button* 对象池::获取按钮(平台::Object* 父物体) {
    return 交出(按钮列表, 按钮预制体, 父物体);
}

void 对象池::回收按钮(平台::Button* 按钮) {
    收回(按钮列表, 按钮);
}

平台::Text* 对象池::获取文本(平台::Object* 父物体) {
    return 交出(文本列表, 获得提示文本预制体, 父物体);
}

void 对象池::回收文本(平台::Text* 文本) {
    收回(文本列表, 文本);
}

void 对象池::通知(平台::Object& 对象, bool 激活) {
    for (auto* c : 对象.get_components_in_children<平台::Component>()) {
        // A sideways cast through the actual object: it gives null for a component that does not
        // implement I可池化.
        auto* p = dynamic_cast<I可池化*>(c);
        if (!p) continue;
        平台::Engine::guarded(c, 激活 ? "对象激活时" : "对象回收时", [&] {
            if (激活)
                p->对象激活时();
            else
                p->对象回收时();
        });
    }
}

平台::Object* 对象池::获取对象(平台::Object* 预制体, 平台::Vec3 位置, 平台::Quat 旋转) {
    auto it = 预制体 ? 池字典.find(预制体->id()) : 池字典.end();
    if (it == 池字典.end()) {
        平台::Log::warn(std::string("对象池未配置该预制体: ") + (预制体 ? 预制体->name() : "空"));
        return nullptr;
    }
    auto& q = it->second.对象;
    平台::Object* o = 取出空闲(q).get();
    // The pool grows one object at a time.
    if (!o) o = 创建新对象(预制体);
    if (auto* 标识 = o->get_component<池对象标识>()) 标识->是否空闲 = false;
    // Placement comes before activation and the notice, so 对象激活时 finds the object where it will
    // appear. Scale and parent are not reset here; a caller that needs a parent sets it
    // afterwards.
    o->set_position(位置);
    o->set_rotation(旋转);
    o->set_active(true);
    通知(*o, true);
    return o;
}

void 对象池::回收对象(平台::Object* 对象) {
    if (!对象 || !对象->alive()) return;
    auto* 标识 = 对象->get_component<池对象标识>();
    if (!标识 || !标识->原始预制体.raw()) {
        平台::Log::error("对象未正确初始化或缺少池对象标识组件");
        return;
    }
    if (标识->是否空闲) return;
    auto it = 池字典.find(标识->原始预制体.id());
    if (it == 池字典.end()) {
        平台::Log::error("找不到对应的对象池: " + 标识->原始预制体.raw()->name());
        return;
    }
    // The notice goes out before the object is switched off and queued, the reverse of the order
    // in 获取对象.
    通知(*对象, false);
    对象->set_active(false);
    标识->是否空闲 = true;
    it->second.对象.push_back(平台::Handle<平台::Object>(对象));
}

std::size_t 对象池::空闲数量(const 平台::Object* 预制体) const {
    if (!预制体) return 0;
    auto it = 池字典.find(预制体->id());
    return it == 池字典.end() ? 0 : it->second.对象.size();
}
