#include "内容/内容注册.h"

#include "内容/场景.h"
#include "内容/物品目录.h"

namespace 内容 {

void 注册内容(const 平台::AppOptions& 选项) {
    (void)选项;
    注册场景();
    物品目录::加载();
}

} // namespace 内容
