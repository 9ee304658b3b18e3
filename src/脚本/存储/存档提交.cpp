#include "脚本/存储/存档提交.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "平台/BackgroundWriter.h"
#include "平台/FileSet.h"
#include "平台/Time.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/存档批次.h"

namespace {

struct 来源 {
    std::function<bool()> 有变化;
    存档提交::生成函数 生成;
    // The frame it came in. It takes part from the next frame on: a scene's starts (in which it
    // registers) load the files, and a commit among them, a regenerated tree file's, must not
    // write what another part has not read yet.
    std::uint64_t 帧 = 0;
};

struct 待交文本 {
    std::string 文本;
    std::vector<std::function<void(bool, const std::string&)>> 结果;
};

struct 状态 {
    std::map<std::uint64_t, 来源> 来源表;
    std::uint64_t 下一个编号 = 1;
    // By path, in the order first marked: a commit hands them over in that order.
    std::vector<std::pair<std::string, 存档提交::生成函数>> 标记;
    std::vector<std::pair<std::string, 待交文本>> 文本;
    double 上次提交 = -1.0e9;
    double 间隔 = 1.0;
};

状态& 全局() {
    static 状态 s;
    static const bool 已挂 = (存档提交::挂到写入器(), 存档提交::命名(), true);
    (void)已挂;
    return s;
}

} // namespace

std::uint64_t 存档提交::登记来源(std::function<bool()> 有变化, 生成函数 生成) {
    auto& s = 全局();
    const std::uint64_t 编号 = s.下一个编号++;
    s.来源表[编号] = {std::move(有变化), std::move(生成), 平台::Time::frame()};
    return 编号;
}

void 存档提交::注销来源(std::uint64_t 编号) {
    全局().来源表.erase(编号);
}

void 存档提交::标记(const std::string& 路径, 生成函数 生成) {
    auto& s = 全局();
    for (auto& [p, g] : s.标记)
        if (p == 路径) {
            g = std::move(生成);
            return;
        }
    s.标记.emplace_back(路径, std::move(生成));
}

void 存档提交::加入(const std::string& 路径, std::string 文本,
                    std::function<void(bool, const std::string&)> 结果) {
    auto& s = 全局();
    for (auto& [p, t] : s.文本)
        if (p == 路径) {
            t.文本 = std::move(文本);
            t.结果.push_back(std::move(结果));
            return;
        }
    待交文本 t{std::move(文本), {}};
    t.结果.push_back(std::move(结果));
    s.文本.emplace_back(路径, std::move(t));
}

void 存档提交::并入(存档批次& 批次) {
    auto& s = 全局();
    // Taken out first: a generator may mark again, for the commit after this one.
    auto 标记 = std::move(s.标记);
    s.标记.clear();
    auto 文本 = std::move(s.文本);
    s.文本.clear();
    for (auto& [路径, t] : 文本) {
        // When the batch holds its own text for the file, that one is newer: the waiting callbacks
        // hear of it.
        std::size_t i = 0;
        if (!批次.包含(路径)) 批次.加入(路径, std::move(t.文本), std::move(t.结果[i++]));
        for (; i < t.结果.size(); ++i)
            批次.加入结果(路径, std::move(t.结果[i]));
    }
    for (auto& [路径, 生成] : 标记)
        if (!批次.包含(路径) && 生成) 生成(批次);
    // A source may vanish while another one's generator runs.
    std::vector<std::uint64_t> 编号;
    for (const auto& [n, q] : s.来源表)
        编号.push_back(n);
    for (auto n : 编号) {
        auto it = s.来源表.find(n);
        if (it == s.来源表.end()) continue;
        auto 来 = it->second;
        if (平台::Time::frame() <= 来.帧) continue;
        if (来.有变化 && 来.有变化() && 来.生成) 来.生成(批次);
    }
}

void 存档提交::挂到写入器() {
    // Whatever waits to be committed goes with every flush (leaving, quitting, death, a test's
    // frames), except while a building is being placed.
    平台::BackgroundWriter::get().set_before_flush([] {
        if (!数据链接::正在放置建筑()) 提交();
    });
}

void 存档提交::命名() {
    平台::FileSet::set_names(记录文件名, 代数文件名);
}

void 存档提交::准备() {
    全局();
}

void 存档提交::提交() {
    存档批次 批次;
    并入(批次);
    全局().上次提交 = 平台::Time::real_time();
    if (!批次.为空()) 批次.封口();
}

void 存档提交::每帧() {
    if (数据链接::正在放置建筑()) return;
    auto& s = 全局();
    const double 现在 = 平台::Time::real_time();
    // A clock set back (a new test's engine) starts the interval again.
    if (现在 < s.上次提交) s.上次提交 = 现在 - s.间隔;
    if (现在 - s.上次提交 < s.间隔) return;
    提交();
}

void 存档提交::设置间隔(double 秒) {
    全局().间隔 = 秒;
}

void 存档提交::清空() {
    auto& s = 全局();
    s.来源表.clear();
    s.标记.clear();
    s.文本.clear();
    s.上次提交 = -1.0e9;
}
