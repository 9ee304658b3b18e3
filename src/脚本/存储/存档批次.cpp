/*
 * Collects the texts of save files, hands them to the background writer as one commit per
 * directory, and reports the outcome to each saver and then to the batch's owner. Sealing moves
 * the texts out, and the last commit to report settles the set. The writer's callbacks share the
 * state, so the batch object itself may be gone by then. An immediate write goes through 存档提交
 * instead and waits for the writer.
 */
#include "脚本/存储/存档批次.h"

#include <filesystem>
#include <map>

#include "平台/BackgroundWriter.h"
#include "平台/Storage.h"
#include "脚本/存储/存档提交.h"

struct 存档批次::状态 {
    struct 文件 {
        std::string 路径, 文件名, 文本;
        // When set, this makes the text in place of 文本.
        std::function<std::string()> 生成;
        std::vector<结果回调> 结果;
        bool 失败 = false;
        bool 未交出 = false; // its saver could not hand it over
    };
    完成回调 完成;
    std::vector<文件> 文件列表;
    bool 已封口 = false;

    void 结束(bool 成功, const std::string& 原因) {
        std::vector<std::string> 未能写入;
        for (auto& f : 文件列表) {
            // A file that was never handed over has no callbacks; it is only named among the
            // failures, whatever became of the rest.
            if (f.未交出) {
                未能写入.push_back(f.文件名);
                continue;
            }
            f.失败 = !成功;
            for (auto& r : f.结果)
                if (r) r(成功, 原因);
            if (f.失败) 未能写入.push_back(f.文件名);
        }
        // Once only, even should the callback hand over more.
        auto 回调 = std::move(完成);
        // A moved-from std::function is left in an unspecified state, so it is cleared explicitly.
        完成 = nullptr;
        if (回调) 回调(未能写入);
    }
};

存档批次::存档批次(完成回调 完成) : 状态_(std::make_shared<状态>()) {
    状态_->完成 = std::move(完成);
}

std::string 存档批次::文件名(const std::string& 路径) {
    return 平台::Storage::from_path(平台::Storage::to_path(路径).filename());
}

void 存档批次::加入(const std::string& 路径, std::string 文本, 结果回调 结果) {
    for (auto& f : 状态_->文件列表)
        if (!f.未交出 && f.路径 == 路径) {
            f.文本 = std::move(文本);
            // A text maker from an earlier 加入延后 must go, or it would travel along with the newer
            // text.
            f.生成 = nullptr;
            f.结果.push_back(std::move(结果));
            return;
        }
    状态::文件 f;
    f.路径 = 路径;
    f.文件名 = 文件名(路径);
    f.文本 = std::move(文本);
    f.结果.push_back(std::move(结果));
    状态_->文件列表.push_back(std::move(f));
}

void 存档批次::加入延后(const std::string& 路径, std::function<std::string()> 生成, 结果回调 结果) {
    // This has to come first: it creates or finds the entry and clears its maker, which the loop
    // then sets.
    加入(路径, std::string(), std::move(结果));
    for (auto& f : 状态_->文件列表)
        if (!f.未交出 && f.路径 == 路径) f.生成 = std::move(生成);
}

void 存档批次::加入结果(const std::string& 路径, 结果回调 结果) {
    // With no such file in the batch, 结果 is dropped and never runs.
    for (auto& f : 状态_->文件列表)
        if (!f.未交出 && f.路径 == 路径) {
            f.结果.push_back(std::move(结果));
            return;
        }
}

void 存档批次::记下失败(const std::string& 路径) {
    状态::文件 f;
    f.文件名 = 文件名(路径);
    // The lookups by path skip such an entry, so a later text for the same file gets an entry of
    // its own.
    f.未交出 = true;
    状态_->文件列表.push_back(std::move(f));
}

bool 存档批次::包含(const std::string& 路径) const {
    for (const auto& f : 状态_->文件列表)
        if (!f.未交出 && f.路径 == 路径) return true;
    return false;
}

bool 存档批次::为空() const {
    return 状态_->文件列表.empty();
}

void 存档批次::封口() {
    存档提交::准备();
    auto s = 状态_;
    if (s->已封口) return;
    // The texts are moved out below, so a second call must not reach them.
    s->已封口 = true;
    // One commit per directory: the save files all live in the save directory.
    std::map<std::string, std::vector<平台::FileSet::File>> 按目录;
    for (auto& f : s->文件列表) {
        if (f.未交出) continue;
        const auto p = 平台::Storage::to_path(f.路径);
        按目录[平台::Storage::from_path(p.parent_path())].push_back(
            {平台::Storage::from_path(p.filename()), std::move(f.文本), std::move(f.生成)});
        f.文本.clear();
    }
    if (按目录.empty()) {
        // Nothing to write counts as success, yet files noted by 记下失败 are still reported as
        // unwritten.
        s->结束(true, {});
        return;
    }
    // Set to the full number of directories before the first commit, so an early report cannot
    // settle the set. With two directories it goes from 2 to 1 to 0, and only the last report
    // calls 结束.
    auto 剩余 = std::make_shared<int>(static_cast<int>(按目录.size()));
    auto 全部成功 = std::make_shared<bool>(true);
    auto 错误 = std::make_shared<std::string>();
    for (auto& [目录, 文件] : 按目录)
        平台::BackgroundWriter::get().commit(目录, std::move(文件),
                                             [s, 剩余, 全部成功, 错误](bool 成功, const std::string& 原因) {
                                                 if (!成功) {
                                                     *全部成功 = false;
                                                     *错误 = 原因;
                                                 }
                                                 if (--*剩余 == 0) s->结束(*全部成功, *错误);
                                             });
}

bool 存档批次::立即写入(const std::string& 路径, std::string 文本, 结果回调 结果) {
    // Written before it returns, with everything else that changed in the same commit.
    auto 成功 = std::make_shared<bool>(false);
    存档提交::加入(路径, std::move(文本), [成功, 结果 = std::move(结果)](bool ok, const std::string& 原因) {
        *成功 = ok;
        if (结果) 结果(ok, 原因);
    });
    存档提交::提交();
    // Waits for the commit just submitted; 成功 is read only after that and stays false unless the
    // write reported success.
    平台::BackgroundWriter::get().flush();
    return *成功;
}
