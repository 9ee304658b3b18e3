/*
 * Ties the shared spawner to the tree file and keeps the last save text, rebuilding it only when
 * the list differs from the one last written.
 */
#include "脚本/地图/树木生成.h"

namespace {
bool 相同(const 植物位置& a, const 植物位置& b) {
    return a.名称 == b.名称 && a.位置 == b.位置 && a.类型 == b.类型 && a.缩放 == b.缩放 &&
           a.存储自己.get() == b.存储自己.get() && a.预制体名称 == b.预制体名称;
}

bool 相同(const std::vector<植物位置>& a, const std::vector<植物位置>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!相同(a[i], b[i])) return false;
    return true;
}
} // namespace

void 树木生成::on_create() {
    生成基类::on_create();
    // The base refuses a second instance, so only the accepted one registers here.
    if (生成基类::单列.get() == this) 单列 = self();
}

void 树木生成::on_start() {
    // Must be set before the base's on_start, which reads or writes that file.
    文件名 = "树木数据.json";
    生成基类::on_start();
}

std::string 树木生成::存档文本(std::size_t& 数量) {
    if (上次的文本.empty() || !相同(生成列表, 上次的列表)) {
        树木数据容器 容器;
        容器.生成列表 = 生成列表;
        上次的文本 = 平台::to_json(容器, 平台::Indent::Pretty);
        上次的列表 = std::move(容器.生成列表);
    }
    数量 = 上次的列表.size();
    return 上次的文本;
}
