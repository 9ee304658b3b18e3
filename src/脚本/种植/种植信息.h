#pragma once
#include <string>

#include "平台/Handle.h"
#include "平台/Object.h"
#include "平台/Serializer.h"

// One planted crop as the planting manager keeps it and "种植数据.json" stores it (keys in this order).
struct 种植信息 {
    平台::Vec3 位置{0.0f};
    // The crop's object name when planted: its template's name followed by "(Clone)".
    std::string 建筑物类型;
    // The growth scale, the same on all three axes; the crop's stage at harvest follows from it.
    平台::Vec3 缩放{0.0f};
    // The crop in the world; a harvested one reads as none. Never read back from the file.
    平台::Handle<平台::Object> 自己;

    种植信息() = default;
    种植信息(平台::Vec3 位置, std::string 建筑物类型, 平台::Vec3 缩放)
        : 位置(位置), 建筑物类型(std::move(建筑物类型)), 缩放(缩放) {}

    LINYE_FIELDS(种植信息, 位置, 建筑物类型, 缩放, 自己)
};
