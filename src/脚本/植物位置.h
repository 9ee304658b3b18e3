#pragma once
// The placement records of the two spawners and the root records of their files.
#include <string>
#include <vector>

#include "平台/Serializer.h"
#include "脚本/地图/生成/生成基类.h"

// One tree placement in "树木数据.json".
struct 植物位置 : I生成位置 {
    std::string 名称;
    平台::Vec3 位置{0.0f};
    std::string 类型;
    平台::Vec3 缩放{1.0f};
    平台::Handle<平台::Object> 存储自己; // never set: written as the empty reference
    std::string 预制体名称;
    LINYE_FIELDS(植物位置, 名称, 位置, 类型, 缩放, 存储自己, 预制体名称)

    平台::Handle<平台::Object>& 存储自己属性() override { return 存储自己; }
    std::string& 名称属性() override { return 名称; }
    平台::Vec3& 位置属性() override { return 位置; }
    std::string& 类型属性() override { return 类型; }
    平台::Vec3& 缩放属性() override { return 缩放; }
};

// One stone placement in "石头数据.json"; the same fields as a tree's.
struct 石头位置 : I生成位置 {
    std::string 名称;
    平台::Vec3 位置{0.0f};
    std::string 类型;
    平台::Vec3 缩放{1.0f};
    平台::Handle<平台::Object> 存储自己;
    std::string 预制体名称;
    LINYE_FIELDS(石头位置, 名称, 位置, 类型, 缩放, 存储自己, 预制体名称)

    平台::Handle<平台::Object>& 存储自己属性() override { return 存储自己; }
    std::string& 名称属性() override { return 名称; }
    平台::Vec3& 位置属性() override { return 位置; }
    std::string& 类型属性() override { return 类型; }
    平台::Vec3& 缩放属性() override { return 缩放; }
};

struct 树木数据容器 : I生成数据容器<植物位置> {
    static constexpr const char* 类型名称 = "树木数据容器";
    std::vector<植物位置> 生成列表;
    LINYE_FIELDS(树木数据容器, 生成列表)
    std::vector<植物位置>& 生成列表属性() override { return 生成列表; }
};

struct 石头据容器 : I生成数据容器<石头位置> {
    static constexpr const char* 类型名称 = "石头据容器";
    std::vector<石头位置> 生成列表;
    LINYE_FIELDS(石头据容器, 生成列表)
    std::vector<石头位置>& 生成列表属性() override { return 生成列表; }
};
