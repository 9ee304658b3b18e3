// The kill test's judge (scripts/ci-kill.sh): looks at a save directory a killed game left and says
// what is wrong with it, one line each, exit 1 when anything is. First it finishes or undoes the
// commit the kill may have left halfway, as the next start would. Then: every save file parses; the
// files are one generation (sizes and checksums of the generation file); and, when asked, goods are
// neither lost nor doubled against that generation, and the equipped weapon's bonus is in the
// attack.
//
//   linye_save_check DIR [--total 名称=数] [--crafted 名称=木头数] [--weapon-bonus]
//     --total 苹果=0/20       apples over the backpack and every chest come to 0 or 20
//     --crafted 木宝箱=60      wood + 30 × (chests in the backpack, in chests, and built) = 60
//     --planted 玉米种子=0/3   seeds held + corn crops planted = 0 or 3
//     --weapon-bonus           攻击 - 最大攻击 = the 攻击 of the equipped weapons (木刀: 5)
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/游戏/存档检查.h"

namespace {

平台::Json 读(const std::string& 目录, const std::string& 名) {
    const std::string 路径 = 目录 + "/" + 名;
    if (!std::filesystem::exists(路径)) return 平台::Json();
    return 平台::Json::parse(测试::读文件(路径), nullptr, false);
}

// Stacks of the backpack and every chest, by name.
std::map<std::string, long long> 清点(const 平台::Json& 背包, const 平台::Json& 宝箱) {
    std::map<std::string, long long> 数;
    auto 加 = [&](const 平台::Json& 列表) {
        if (!列表.is_array()) return;
        for (const auto& s : 列表)
            if (s.is_object() && s.contains("物品名称") && s.contains("数量") && s["数量"].is_number())
                数[s["物品名称"].get<std::string>()] += s["数量"].get<long long>();
    };
    if (背包.is_object()) 加(背包.value("物品列表", 平台::Json::array()));
    if (宝箱.is_object())
        for (const auto& c : 宝箱.value("宝箱列表", 平台::Json::array()))
            if (c.is_object()) 加(c.value("物品列表", 平台::Json::array()));
    return 数;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "用法：linye_save_check 存档目录 [--total 名称=数] [--crafted 名称=数] [--weapon-bonus]\n");
        return 2;
    }
    const std::string 目录 = argv[1];
    std::vector<std::string> 问题 = 测试::一代问题(目录);
    for (const auto& p : 测试::存档目录问题(目录))
        问题.push_back(p);
    const auto 背包 = 读(目录, "背包数据.json");
    const auto 宝箱 = 读(目录, "宝箱存档.json");
    const auto 建筑 = 读(目录, "建筑物数据.json");
    const auto 玩家 = 读(目录, "玩家数据.json");
    const auto 数 = 清点(背包, 宝箱);
    auto 值 = [&](const std::string& 名) {
        auto it = 数.find(名);
        return it == 数.end() ? 0LL : it->second;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--total" || a == "--crafted" || a == "--planted") && i + 1 < argc) {
            const std::string 参数 = argv[++i];
            const auto 等号 = 参数.find('=');
            const std::string 名 = 参数.substr(0, 等号);
            // One count, or several a generation may hold ("0/20": before the goods came, or after).
            std::vector<long long> 可以;
            for (std::size_t a = 等号 + 1; a <= 参数.size();) {
                auto b = 参数.find('/', a);
                if (b == std::string::npos) b = 参数.size();
                可以.push_back(std::stoll(参数.substr(a, b - a)));
                a = b + 1;
            }
            long long 有 = 0;
            if (a == "--total") {
                有 = 值(名);
            } else if (a == "--planted") {
                // Seeds held plus the crops they became (玉米种子 → 玉米苗).
                const auto 作物 = 读(目录, "种植数据.json");
                long long 种下 = 0;
                if (作物.is_object())
                    for (const char* 列 : {"种植列表", "成熟列表"})
                        for (const auto& c : 作物.value(列, 平台::Json::array()))
                            if (c.is_object() && c.value("建筑物类型", "") == "玉米苗(Clone)") ++种下;
                有 = 值(名) + 种下;
            } else {
                long long 建成 = 0;
                if (建筑.is_object())
                    for (const auto& b : 建筑.value("建筑物数据", 平台::Json::array()))
                        if (b.is_object() && b.value("建筑物类型", "") == 名 + "(Clone)") ++建成;
                有 = 值("木头") + 30 * (值(名) + 建成);
            }
            if (std::find(可以.begin(), 可以.end(), 有) == 可以.end())
                问题.push_back(a + " " + 名 + ": " + std::to_string(有) + " on disk, not " +
                               参数.substr(等号 + 1) + " (" + std::to_string(值(名)) + " held)");
        } else if (a == "--weapon-bonus") {
            double 加成 = 0.0;
            if (背包.is_object())
                for (const auto& s : 背包.value("物品列表", 平台::Json::array()))
                    if (s.is_object() && s.value("是否装备", false) && s.value("物品名称", "") == "木刀")
                        加成 += 5.0;
            if (玩家.is_object() && 玩家.contains("攻击") && 玩家.contains("最大攻击")) {
                const double 差 = 玩家["攻击"].get<double>() - 玩家["最大攻击"].get<double>();
                if (差 < 加成 - 1e-3 || 差 > 加成 + 1e-3)
                    问题.push_back("equipped bonus " + std::to_string(加成) +
                                   " but 攻击 - 最大攻击 = " + std::to_string(差));
            }
        } else {
            std::fprintf(stderr, "未知的参数：%s\n", a.c_str());
            return 2;
        }
    }
    for (const auto& p : 问题)
        std::printf("%s\n", p.c_str());
    return 问题.empty() ? 0 : 1;
}
