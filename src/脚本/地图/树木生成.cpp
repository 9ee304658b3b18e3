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
    if (生成基类::单列.get() == this) 单列 = self();
}

void 树木生成::on_start() {
    文件名 = "树木数据.json";
    生成基类::on_start();
}

bool 树木生成::保存数据() {
    if (上次的文本.empty() || !相同(生成列表, 上次的列表)) {
        树木数据容器 容器;
        容器.生成列表 = 生成列表;
        上次的文本 = 平台::to_json(容器, 平台::Indent::Pretty);
        上次的列表 = std::move(容器.生成列表);
    }
    平台::Log::info("生成完成，生成列表数量: " + std::string(树木数据容器::类型名称));
    const bool 成功 = 平台::Storage::write_text(文件路径(), 上次的文本);
    if (!成功) 平台::Log::error("写入" + 文件名 + "失败: " + 平台::Storage::last_error());
    平台::Log::info("保存时的生成列表数量: " + std::to_string(上次的列表.size()));
    平台::Log::debug("保存时的生成列表内容: " + 上次的文本);
    return 成功;
}
