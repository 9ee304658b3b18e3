#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One autosave's files on their way to disk. The main thread builds each text and hands it over in
// the set's fixed order; the background writer writes them in that order, each Durable and with the
// version it replaces kept as <name>.bak. Each saver hears of its own file (its success or error
// line), then 完成 hears of the whole set: always on the main thread, and only once every file is
// really on disk or has really failed. A later save of the same file before it was written
// replaces its text; the callbacks then learn the newer text's fate.
class 存档批次 {
  public:
    // What became of one file: 原因 says why it failed.
    using 结果回调 = std::function<void(bool 成功, const std::string& 原因)>;
    // The names of the files that could not be written, in the order they were handed over.
    using 完成回调 = std::function<void(const std::vector<std::string>& 未能写入)>;

    explicit 存档批次(完成回调 完成);

    // Queues 文本 for 路径; 文件名 names it in the list of failures, 结果 (may be empty) runs
    // with its fate before 完成 does.
    void 加入(const std::string& 路径, const std::string& 文件名, std::string 文本, 结果回调 结果 = {});
    // A file its saver could not even hand over: it counts as not written.
    void 记下失败(const std::string& 文件名);
    // Every file is in: 完成 runs once the last of them is settled (at once when none is waiting).
    void 封口();

    // The savers' common write: with a batch the text is handed to it and true returned; without
    // one it is written at once, after everything the background writer still holds, so that no
    // older text of the file can land after it. 结果 hears of the write either way.
    static bool 写入(存档批次* 批次, const std::string& 路径, const std::string& 文件名, std::string 文本,
                     结果回调 结果);

  private:
    struct 状态;
    std::shared_ptr<状态> 状态_;
};
