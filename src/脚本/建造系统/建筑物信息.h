#pragma once
#include <string>

#include "平台/Handle.h"
#include "平台/Object.h"
#include "平台/Serializer.h"

// One placed building as the registry keeps it and "建筑物数据.json" stores it (keys in this order).
struct 建筑物信息 {
    // Remaining lifetime in seconds; only campfires count it down.
    float 销毁时间 = 300.0f;
    std::string 建筑物ID;
    平台::Vec3 位置{0.0f};
    // The object's name when it was recorded: its template's name followed by "(Clone)".
    std::string 建筑物类型;
    // Written with the record and never applied.
    平台::Vec3 缩放{0.0f};
    // The building in the world; a destroyed one reads as none. Never read back from the file.
    平台::Handle<平台::Object> 自己;

    建筑物信息() = default;
    建筑物信息(平台::Vec3 位置, std::string 建筑物类型, std::string 建筑物ID, float 销毁时间,
               平台::Object* 自己)
        : 销毁时间(销毁时间), 建筑物ID(std::move(建筑物ID)), 位置(位置), 建筑物类型(std::move(建筑物类型)),
          自己(自己) {}

    LINYE_FIELDS(建筑物信息, 销毁时间, 建筑物ID, 位置, 建筑物类型, 缩放, 自己)
};
