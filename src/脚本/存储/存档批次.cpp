/*
 * Gathers the outcomes of several background file writes and reports the failed ones through a
 * single callback. 加入 queues a write and 记下失败 notes a failure that has none; 封口 must follow the
 * last of them, since the callback runs only once the batch is sealed and no write is pending. The
 * static 写入 serves callers with or without a batch, writing at once in the latter case.
 */
#include "脚本/存储/存档批次.h"

#include "平台/BackgroundWriter.h"

struct 存档批次::状态 {
    完成回调 完成;
    std::vector<std::string> 文件名;
    std::vector<char> 失败; // per file, in the order handed over
    int 未定 = 0;
    bool 已封口 = false;

    void 检查() {
        // Without the seal, a first file landing before the second is added would bring 未定 to 0
        // and report too early.
        if (!已封口 || 未定 > 0 || !完成) return;
        std::vector<std::string> 未能写入;
        for (std::size_t i = 0; i < 文件名.size(); ++i)
            if (失败[i]) 未能写入.push_back(文件名[i]);
        // Once only, even should the callback hand over more.
        auto 回调 = std::move(完成);
        完成 = nullptr;
        回调(未能写入);
    }
};

存档批次::存档批次(完成回调 完成) : 状态_(std::make_shared<状态>()) {
    状态_->完成 = std::move(完成);
}

void 存档批次::加入(const std::string& 路径, const std::string& 文件名, std::string 文本, 结果回调 结果) {
    // The write's callback shares this state, so it can still record its result after the batch
    // object is gone.
    auto s = 状态_;
    const std::size_t 位置 = s->文件名.size();
    s->文件名.push_back(文件名);
    s->失败.push_back(0);
    ++s->未定;
    平台::BackgroundWriter::get().write(
        路径, std::move(文本), 平台::Durability::Durable,
        [s, 位置, 结果 = std::move(结果)](bool 成功, const std::string& 原因) {
            s->失败[位置] = 成功 ? 0 : 1;
            if (结果) 结果(成功, 原因);
            --s->未定;
            s->检查();
        },
        平台::Backup::KeepPrevious);
}

void 存档批次::记下失败(const std::string& 文件名) {
    状态_->文件名.push_back(文件名);
    状态_->失败.push_back(1);
}

void 存档批次::封口() {
    状态_->已封口 = true;
    状态_->检查();
}

bool 存档批次::写入(存档批次* 批次, const std::string& 路径, const std::string& 文件名, std::string 文本,
                    结果回调 结果) {
    if (批次) {
        批次->加入(路径, 文件名, std::move(文本), std::move(结果));
        return true;
    }
    std::string 原因;
    const bool 成功 = 平台::BackgroundWriter::get().write_now(
        路径, std::move(文本), 平台::Durability::Durable, 平台::Backup::None, &原因);
    if (结果) 结果(成功, 原因);
    return 成功;
}
