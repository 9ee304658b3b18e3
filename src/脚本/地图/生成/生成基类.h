#pragma once
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "平台/terrain/Terrain.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/新游戏.h"

// A placement record: its five properties, read and written through references.
class I生成位置 {
  public:
    virtual ~I生成位置() = default;
    virtual 平台::Handle<平台::Object>& 存储自己属性() = 0;
    virtual std::string& 名称属性() = 0;
    virtual 平台::Vec3& 位置属性() = 0;
    virtual std::string& 类型属性() = 0;
    virtual 平台::Vec3& 缩放属性() = 0;
};

// The root record of a placement file.
template <class T位置> class I生成数据容器 {
  public:
    virtual ~I生成数据容器() = default;
    virtual std::vector<T位置>& 生成列表属性() = 0;
};

namespace 生成文件 {
// Whether a record read from the file may be placed: every coordinate of "位置" a finite number.
bool 位置可用(const 平台::Json& 记录);
// A scale that is not finite or not above 0 on some axis becomes (1, 1, 1).
平台::Vec3 修正缩放(平台::Vec3 缩放);
// The record's "缩放": (1, 1, 1) when it is missing, or when an axis is present but no usable
// positive float (a string, a number past the float range); a missing axis is 1.
平台::Vec3 读取缩放(const 平台::Json& 记录);
} // namespace 生成文件

// Scatters copies of one template over a terrain on a new game and writes their placements to a file
// in the save directory; on a continued game places them again from that file. A placed object that
// dies asks for its record to be forgotten (销毁生成), so the next save leaves it out.
template <class T位置, class T数据容器> class 生成基类 : public 平台::Component {
    static_assert(std::is_base_of_v<I生成位置, T位置>);
    static_assert(std::is_base_of_v<I生成数据容器<T位置>, T数据容器>);

  public:
    static inline 平台::Handle<生成基类> 单列;

    平台::Handle<平台::Terrain> 地形;
    std::vector<T位置> 生成列表;
    平台::Handle<平台::Object> 预制体;
    平台::Handle<平台::Object> 父物体;
    int 生成数量 = 2000;
    std::string 文件名;
    // A new game's character stands at the origin: nothing is placed closer to it (on the ground
    // plane) than this, so the first view is never hidden. A point inside is pushed out to the edge
    // along its own direction, which leaves the random sequence and the count as they were.
    float 出生空地半径 = 0.0f;

    void on_create() override {
        if (单列 && 单列.get() != this) {
            平台::engine().destroy(&object());
            return;
        }
        单列 = 平台::Handle<生成基类>(this);
    }

    void on_start() override {
        auto* 新游戏实例 = 新游戏::单列.get();
        if (!新游戏实例) 平台::Log::warn("没有找到新游戏对象，按新游戏处理");
        if (新游戏实例 && 新游戏实例->是否有存档) {
            if (!加载数据()) {
                // A lost or damaged file would otherwise leave this kind of resource gone for good.
                平台::Log::warn("无法读取" + 文件名 + "，按新游戏重新生成");
                生成();
                保存数据();
            }
            return;
        }
        生成();
        保存数据();
        平台::Log::info("保存数据被调用: " + 文件名);
    }

    // Writes the whole list to the file before it returns; false (after an error line) when it
    // could not be written.
    bool 保存数据() {
        平台::Log::info("生成完成，生成列表数量: " + std::string(T数据容器::类型名称));
        return 存档批次::立即写入(文件路径(), 主线程文本(), 保存报告());
    }
    // The same file handed to a commit (the autosave); the outcome is logged once it has landed or failed.
    void 交出(存档批次& 批次) {
        平台::Log::info("生成完成，生成列表数量: " + std::string(T数据容器::类型名称));
        if (平台::Log::verbose()) {
            批次.加入(文件路径(), 主线程文本(), 保存报告());
            return;
        }
        // Thousands of records are milliseconds of text: a copy of the list goes to the background
        // writer, which makes the text there.
        auto 容器 = std::make_shared<T数据容器>();
        容器->生成列表 = 生成列表;
        批次.加入延后(
            文件路径(), [容器] { return 平台::to_json(*容器, 平台::Indent::Pretty); }, 保存报告());
    }

    // Forgets the first record at that position; the file joins the next commit, with the goods
    // the felling gave.
    virtual void 销毁生成(平台::Vec3 位置) {
        for (auto it = 生成列表.begin(); it != 生成列表.end(); ++it) {
            if (平台::MathUtil::approx_equal(it->位置属性(), 位置)) {
                生成列表.erase(it);
                记下变化();
                return;
            }
        }
    }

    void 记下变化() {
        auto 自身 = 平台::Handle<生成基类>(this);
        存档提交::标记(文件路径(), [自身](存档批次& 批次) {
            if (auto* m = 自身.get()) m->交出(批次);
        });
    }

    std::string 文件路径() const { return 平台::Storage::join(平台::Storage::save_dir(), 文件名); }

  private:
    // The text made here, on the main thread (the whole list is a debug line).
    std::string 主线程文本() {
        std::size_t 记录数 = 0;
        std::string 文本 = 存档文本(记录数);
        平台::Log::debug("保存时的生成列表内容: " + 文本);
        return 文本;
    }
    存档批次::结果回调 保存报告() const {
        return [名 = 文件名, 数量 = 生成列表.size()](bool 成功, const std::string& 原因) {
            if (!成功) 平台::Log::error("写入" + 名 + "失败: " + 原因);
            平台::Log::info("保存时的生成列表数量: " + std::to_string(数量));
        };
    }

  protected:
    // The file's text for the list as it stands; 数量 is its number of records.
    virtual std::string 存档文本(std::size_t& 数量) {
        T数据容器 容器;
        容器.生成列表 = 生成列表;
        数量 = 容器.生成列表.size();
        return 平台::to_json(容器, 平台::Indent::Pretty);
    }

    virtual void 生成() {
        平台::Log::info("开始生成，目标数量: " + std::to_string(生成数量));
        if (!预制体) 平台::Log::error("生成器没有设置预制体");
        for (int i = 0; i < 生成数量; ++i) {
            const 平台::Vec3 p = 获取随机地形位置();
            T位置 记录;
            记录.名称属性() = "生成" + std::to_string(i);
            记录.位置属性() = p;
            记录.类型属性() = "生成";
            记录.缩放属性() = 平台::Vec3(1.0f);
            生成列表.push_back(记录);
            平台::Log::debug("已添加生成项: " + 记录.名称属性());
            // The object keeps the template's own scale; the record's is applied only on a continue.
            if (预制体) 平台::engine().instantiate(预制体.get(), p, 平台::Quat(1, 0, 0, 0), 父物体.get());
        }
        平台::Log::info("生成完成，生成列表实际数量: " + std::to_string(生成列表.size()));
    }

    // False when the file is missing, or cannot be read or is damaged (then it is moved aside) and
    // has no usable .bak: the caller regenerates. A file without its list, or whose records are all unusable,
    // is damaged; an empty list is a world without this resource. Unusable records among good ones are
    // skipped, and the file is first copied aside.
    virtual bool 加载数据() {
        const std::string 路径 = 文件路径();
        const std::string 说明 = "生成数据文件 " + 文件名 + " ";
        const auto 读到 = 存档文件::读取(路径, 说明, [&](const 平台::Json& 根, const std::string& 来源) {
            return 读取列表(根, 来源, 说明);
        });
        if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("数据文件不存在!");
        if (读到 != 存档文件::读取结果::已使用) return false;
        for (auto& 记录 : 生成列表) {
            if (!预制体) break;
            auto* o = 平台::engine().instantiate(预制体.get(), 记录.位置属性(), 平台::Quat(1, 0, 0, 0),
                                                 父物体.get());
            o->set_local_scale(记录.缩放属性());
        }
        平台::Log::info("加载的生成列表数量: " + std::to_string(生成列表.size()));
        return true;
    }

    // The parsed file into 生成列表; what is wrong with it (nothing taken then), none once read.
    std::optional<std::string> 读取列表(const 平台::Json& 根, const std::string& 来源,
                                        const std::string& 说明) {
        if (!根.is_object()) return "顶层不是对象";
        auto it = 根.find("生成列表");
        if (it == 根.end() || !it->is_array()) return "缺少\"生成列表\"数组";
        std::vector<T位置> 读到的;
        int 跳过 = 0;
        for (const auto& j : *it) {
            if (!生成文件::位置可用(j)) {
                ++跳过;
                continue;
            }
            T位置 记录;
            平台::read_record(j, 记录);
            记录.缩放属性() = 生成文件::读取缩放(j);
            读到的.push_back(std::move(记录));
        }
        if (跳过 > 0 && 读到的.empty()) return "全部 " + std::to_string(跳过) + " 条生成记录的位置都无效";
        if (跳过 > 0)
            存档文件::保留原文件(来源, 说明, "跳过了位置无效的生成记录: " + std::to_string(跳过) + " 条");
        生成列表 = std::move(读到的);
        return std::nullopt;
    }

    平台::Vec3 获取随机地形位置() {
        if (!地形) {
            平台::Log::error("生成器没有设置地形");
            return 平台::Vec3(0.0f);
        }
        const 平台::Vec3 o = 地形->object().position();
        const 平台::Vec3 尺寸 = 地形->size();
        const float dx = 平台::Random::range_float(0.0f, 尺寸.x);
        const float dz = 平台::Random::range_float(0.0f, 尺寸.z);
        float x = o.x + dx, z = o.z + dz;
        const float 离中心 = std::sqrt(x * x + z * z);
        if (离中心 < 出生空地半径) {
            const float 倍数 = 离中心 > 1e-4f ? 出生空地半径 / 离中心 : 0.0f;
            x = 离中心 > 1e-4f ? x * 倍数 : 出生空地半径;
            z *= 倍数;
        }
        // Measured from the terrain's own base: its vertical position is not added.
        return {x, 地形->sample_height(x, z), z};
    }
};
