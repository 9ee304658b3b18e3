#pragma once
// What every save directory must look like whatever happened to the process: each save file parses
// with the keys its loader needs (or is absent), and the preferences say 存档 = 1 only with a
// readable backpack. Shared by the executable tests of kills, backups and full disks.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "平台/Serializer.h"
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
