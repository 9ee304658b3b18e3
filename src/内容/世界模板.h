#pragma once
#include <string>
#include <vector>

#include "平台/Object.h"

namespace 内容::世界模板 {

struct 拾取物配置 {
    const char* 模板名;
    const char* 物品名称;
    int 池初始数量;
};

// The radius of a pickup's volume: the pickup is offered while the character's capsule reaches
// into it.
constexpr float k拾取半径 = 2.0f;

// The fourteen pickups every drop list draws from, with their pool counts.
const std::vector<拾取物配置>& 拾取物表();

// Creates the world's templates once per engine (the spawned resources, the pickups, the pickup
// button and the toast text) and registers them as resources: "世界/大树", "世界/岩石",
// "掉落物/<模板名>", "界面/拾取按钮", "界面/获得提示文本".
void 确保已创建();

平台::Object* 大树();
平台::Object* 岩石();
平台::Object* 拾取物(const std::string& 模板名);
平台::Object* 拾取按钮();
平台::Object* 获得提示文本();

} // namespace 内容::世界模板
