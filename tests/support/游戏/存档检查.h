#pragma once
// What every save directory must look like whatever happened to the process: each save file parses
// with the keys its loader needs (or is absent), and the preferences say 存档 = 1 only with a
// readable backpack. Shared by the executable tests of kills, backups and full disks.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "平台/FileSet.h"
#include "平台/Serializer.h"
#include "脚本/存储/存档提交.h"
#include "support/游戏/测试工具.h"

namespace 测试 {

// The save files and the keys each must hold.
inline const std::vector<std::pair<std::string, std::vector<std::string>>>& 存档文件及键() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> 表 = {
        {"背包数据.json", {"物品列表"}},
        {"宝箱存档.json", {"宝箱列表"}},
        {"建筑物数据.json", {"建筑物数据"}},
        {"种植数据.json", {"种植列表", "成熟列表"}},
        {"时间数据.json", {"年", "月", "日", "小时", "分钟", "秒"}},
        {"树木数据.json", {"生成列表"}},
        {"石头数据.json", {"生成列表"}},
        {"玩家数据.json", {"生命值", "最大生命"}},
        {"玩家位置.json", {"位置"}},
        {"偏好设置.prefs.json", {"int", "float", "string"}},
    };
    return 表;
}

// What is wrong with the text as the named file ("" when nothing).
inline std::string 文件问题(const std::string& 文本, const std::vector<std::string>& 键) {
    const auto j = 平台::Json::parse(文本, nullptr, false);
    if (j.is_discarded()) return "does not parse";
    if (!j.is_object()) return "is no object";
    for (const auto& k : 键)
        if (!j.contains(k)) return "lacks " + k;
    return "";
}

// Every problem of the directory, one line each; empty when it is sound. The files' .bak copies
// are held to the same keys: they were complete files once.
inline std::vector<std::string> 存档目录问题(const std::string& 目录) {
    std::vector<std::string> 问题;
    for (const auto& [名, 键] : 存档文件及键()) {
        for (const std::string& 文件 : {目录 + "/" + 名, 目录 + "/" + 名 + ".bak"}) {
            if (!std::filesystem::exists(文件)) continue;
            if (auto p = 文件问题(读文件(文件), 键); !p.empty()) 问题.push_back(文件 + " " + p);
        }
    }
    const std::string 偏好 = 目录 + "/偏好设置.prefs.json";
    if (std::filesystem::exists(偏好)) {
        const auto j = 平台::Json::parse(读文件(偏好), nullptr, false);
        const bool 有存档 = j.is_object() && j.contains("int") && j["int"].value("存档", 0) == 1;
        const std::string 背包 = 目录 + "/背包数据.json";
        if (有存档 && (!std::filesystem::exists(背包) || !文件问题(读文件(背包), {"物品列表"}).empty()))
            问题.push_back("存档 = 1 without a readable backpack");
    }
    return 问题;
}

// Whether the save files are one generation: after the commit a kill may have left halfway is
// finished or undone (the next start does the same first), every file the generation file names is
// there with its size and checksum, and so is every backup the previous generation names. Empty
// when they are.
inline std::vector<std::string> 一代问题(const std::string& 目录) {
    存档提交::命名();
    平台::FileSet::recover(目录);
    std::vector<std::string> 问题;
    const auto 代 = 平台::FileSet::read_state(目录);
    if (!代.current) return 问题; // nothing committed yet
    auto 核对 = [&](const std::string& 路径, const 平台::FileSet::Entry& 应有, const std::string& 哪一代) {
        if (!std::filesystem::exists(路径)) {
            问题.push_back(路径 + " missing from " + 哪一代);
            return;
        }
        const std::string 文本 = 读文件(路径);
        if (文本.size() != 应有.size || 平台::FileSet::checksum(文本) != 应有.checksum)
            问题.push_back(路径 + " is not the file of " + 哪一代);
    };
    for (const auto& [名, 应有] : 代.current->files)
        核对(目录 + "/" + 名, 应有, "generation " + std::to_string(代.current->number));
    if (代.previous)
        for (const auto& [名, 应有] : 代.previous->files) {
            // The previous generation's copy is the .bak, or the file itself where it did not change.
            const std::string 备份 = 目录 + "/" + 名 + ".bak";
            auto 当前 = 代.current->files.find(名);
            if (当前 != 代.current->files.end() && 当前->second == 应有 && !std::filesystem::exists(备份))
                continue;
            核对(备份, 应有, "previous generation " + std::to_string(代.previous->number));
        }
    return 问题;
}

inline std::string 连起来(const std::vector<std::string>& 行) {
    std::string s;
    for (const auto& l : 行)
        s += l + "\n";
    return s;
}

// The names in the directory that end with the suffix.
inline std::vector<std::string> 以此结尾(const std::string& 目录, const std::string& 后缀) {
    std::vector<std::string> 名;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(目录, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() >= 后缀.size() && n.compare(n.size() - 后缀.size(), 后缀.size(), 后缀) == 0)
            名.push_back(n);
    }
    return 名;
}

} // namespace 测试
