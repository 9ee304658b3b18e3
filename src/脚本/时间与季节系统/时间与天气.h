#pragma once
#include <optional>
#include <string>

#include "平台/Serializer.h"
#include "脚本/存储/存档批次.h"

class 时间与季节系统;

// The clock's six counters as written to "时间数据.json" (compact, keys in this order). A new
// record is made for every save and every load.
class 时间与天气 {
  public:
    int 年 = 1;
    int 月 = 3;
    int 日 = 1;
    int 小时 = 10;
    int 分钟 = 0;
    int 秒 = 0;
    LINYE_FIELDS(时间与天气, 年, 月, 日, 小时, 分钟, 秒)

    时间与天气();

    // Copies the clock's counters and writes the file whole, before it returns; "时间数据已存储："
    // with the text is logged once it has landed. False (and an error line instead) when the write
    // failed; the old file is then kept.
    bool 存储时间(const 时间与季节系统& 时间);
    // The same text handed to a commit (the autosave); the line comes once the commit has landed or failed.
    void 交出(const 时间与季节系统& 时间, 存档批次& 批次);
    // Reads the file into the clock. A missing file keeps the clock's counters with a warning; a
    // damaged one is moved aside as ".corrupt", its ".bak" is tried, and without one the counters
    // are likewise kept. A missing key keeps the
    // record's default, as does a value that is no whole number; every value read is clamped into
    // its range (year ≥ 1, month 1–12, day within that month, hour 0–23, minute and second 0–59).
    // Each such value is warned about, and a copy of the file is kept as ".corrupt".
    void 读取时间(时间与季节系统& 时间);

    const std::string& 路径() const { return filePath; }

  private:
    std::string filePath;
    存档批次::内容 存档内容(const 时间与季节系统& 时间);
    // The parsed top level into the clock; what is wrong with its shape, none once read.
    std::optional<std::string> 读取字段(const 平台::Json& 对象, const std::string& 来源,
                                        时间与季节系统& 时间);
};
