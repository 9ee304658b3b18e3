#pragma once

namespace 内容 {

// Makes the equipment model templates and registers them as the resources "装备/" + item name,
// one for every item that can be worn: 木刀, 暗黑之刃, 火把, 木盔, 木甲.
void 注册装备模板();

} // namespace 内容
