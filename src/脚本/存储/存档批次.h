#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One commit of save files on its way to disk. The main thread builds each text and hands it over;
// 封口 gives the whole set to the background writer as one commit (平台::FileSet): the files land
// together, as one generation, or not at all, and each file's previous version stays as <name>.bak.
// Each saver hears of its own file (its success or error line) in the order they were handed over,
// then 完成 hears of the whole set: always on the main thread, and only once the commit is really
// on disk or has really failed.
class 存档批次 {
  public:
    // What became of one file: 原因 says why it failed.
    using 结果回调 = std::function<void(bool 成功, const std::string& 原因)>;
    // The names of the files that could not be written, in the order they were handed over.
    using 完成回调 = std::function<void(const std::vector<std::string>& 未能写入)>;

    // One file as its saver makes it: where it goes, its text and who hears of its fate. A saver
    // makes it once and either hands it to a batch (加入) or writes it at once (立即写入).
    struct 内容 {
        std::string 路径;
        std::string 文本;
        结果回调 结果;
    };

    explicit 存档批次(完成回调 完成 = {});

    // Queues 文本 for 路径; the file is named in the list of failures by its own name (the last part
    // of 路径). 结果 (may be empty) runs with its fate before 完成 does. A second text for the same
    // path replaces the first (both callbacks hear of it).
    void 加入(const std::string& 路径, std::string 文本, 结果回调 结果 = {});
    void 加入(内容 文件) { 加入(文件.路径, std::move(文件.文本), std::move(文件.结果)); }
    // Like 加入, with the text made by 生成 on the background writer's thread (from data it holds
    // by value): for a large file whose text would cost the main thread milliseconds.
    void 加入延后(const std::string& 路径, std::function<std::string()> 生成, 结果回调 结果 = {});
    // One more callback for the file at 路径 already in (its text stays).
    void 加入结果(const std::string& 路径, 结果回调 结果);
    // A file its saver could not even hand over: it counts as not written.
    void 记下失败(const std::string& 路径);
    // Whether a text for 路径 is already in.
    bool 包含(const std::string& 路径) const;
    bool 为空() const;
    // Every file is in: the set goes to disk as one commit; 完成 runs once it is settled (at once
    // when nothing is in).
    void 封口();

    // The name a file goes by in the list of failures: the last part of its path.
    static std::string 文件名(const std::string& 路径);
    // A saver's write outside any batch: the text joins the next commit (存档提交), with whatever
    // else has changed, and that commit is written before this returns. True when it landed; 结果
    // hears of the write too.
    static bool 立即写入(const std::string& 路径, std::string 文本, 结果回调 结果);
    static bool 立即写入(内容 文件) {
        return 立即写入(文件.路径, std::move(文件.文本), std::move(文件.结果));
    }

  private:
    struct 状态;
    std::shared_ptr<状态> 状态_;
};
