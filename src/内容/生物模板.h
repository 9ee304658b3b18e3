#pragma once
#include <string>
#include <vector>

#include "平台/Object.h"

// The creatures of the world: the neutral 鹿 and 野猪, the hostile 僵尸 and the boss 暗黑骑士, each
// a procedural figure with its animator, one solid capsule and the creature attributes on the root
// (tag "敌人", 生物层), a navigation agent and its controller. Registered as "生物/<名称>".
namespace 内容::生物模板 {

struct 池配置 {
    const char* 模板名;
    int 池初始数量;
};

// The pooled creatures and their pool counts (the boss is instantiated directly, never pooled).
const std::vector<池配置>& 池配置表();

// Creates the templates once per engine (the world's pickups with them, for the drop lists).
void 确保已创建();

平台::Object* 模板(const std::string& 名称);
平台::Object* 鹿();
平台::Object* 野猪();
平台::Object* 僵尸();
平台::Object* 暗黑骑士();

} // namespace 内容::生物模板
