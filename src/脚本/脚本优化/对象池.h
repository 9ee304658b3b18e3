#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"

// A component of a pooled world object may implement this to learn when the pool hands its object
// out and takes it back.
class I可池化 {
  public:
    virtual ~I可池化() = default;
    virtual void 对象激活时() = 0;
    virtual void 对象回收时() = 0;
};

// Added by the pool to every world object it makes: the template whose queue it goes back to.
class 池对象标识 : public 平台::Behaviour<池对象标识> {
  public:
    平台::Handle<平台::Object> 原始预制体;
    // Waiting in its queue; a second return of an idle object is ignored.
    bool 是否空闲 = false;
};

// Keeps idle copies of the pickup buttons, the gain-toast texts and the configured world templates
// (pickups, creatures, bullets), so that users take and give back instead of making and destroying.
class 对象池 : public 平台::Behaviour<对象池> {
  public:
    struct 池配置 {
        平台::Handle<平台::Object> 预制体;
        int 初始数量 = 10;
    };

    static inline 平台::Handle<对象池> 单列;

    平台::Handle<平台::Text> 获得提示文本预制体;
    平台::Handle<平台::Button> 按钮预制体;
    std::vector<池配置> 所有池配置;

    // Active, under 父物体 at the parent's own point (local placement cleared; a UI rectangle sits
    // on its anchors), unit scale. None only when no template is set.
    平台::Button* 获取按钮(平台::Object* 父物体);
    void 回收按钮(平台::Button* 按钮);
    平台::Text* 获取文本(平台::Object* 父物体);
    void 回收文本(平台::Text* 文本);
    // None (with a warning) for a template that has no configuration.
    平台::Object* 获取对象(平台::Object* 预制体, 平台::Vec3 位置, 平台::Quat 旋转);
    void 回收对象(平台::Object* 对象);

    // Idle objects waiting for this template (0 when it has no queue).
    std::size_t 空闲数量(const 平台::Object* 预制体) const;
    std::size_t 空闲按钮数量() const { return 按钮列表.size(); }
    std::size_t 空闲文本数量() const { return 文本列表.size(); }

    void on_create() override;
    void on_start() override;

  private:
    struct 队列 {
        平台::Handle<平台::Object> 预制体;
        std::deque<平台::Handle<平台::Object>> 对象;
    };

    int 初始数量 = 10;
    std::deque<平台::Handle<平台::Button>> 按钮列表;
    std::deque<平台::Handle<平台::Text>> 文本列表;
    std::map<std::uint64_t, 队列> 池字典; // by the template's id

    void 初始化对象池();
    平台::Object* 创建新对象(平台::Object* 预制体);
    static void 通知(平台::Object& 对象, bool 激活);
};
