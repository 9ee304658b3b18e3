#pragma once
// A background load of our own in place of the engine's, for one test: it completes only when the
// test says so and counts the requests.
#include <memory>
#include <string>

#include "脚本/加载管理.h"

namespace 测试 {

struct 慢加载 {
    std::shared_ptr<平台::LoadOperation> 操作 = std::make_shared<平台::LoadOperation>();
    int 次数 = 0;
    std::string 场景;
    加载管理::后台加载函数 原来的 = 加载管理::后台加载();
    慢加载() {
        加载管理::后台加载() = [this](const std::string& s) {
            ++次数;
            场景 = s;
            操作->scene = s;
            return 操作;
        };
    }
    ~慢加载() { 加载管理::后台加载() = 原来的; }
    慢加载(const 慢加载&) = delete;
    慢加载& operator=(const 慢加载&) = delete;
};

} // namespace 测试
