#pragma once
#include "脚本/地图/生成/生成基类.h"
#include "脚本/植物位置.h"

// The stone spawner: places 岩石 and keeps "石头数据.json".
class 石头生成 : public 平台::Behaviour<石头生成, 生成基类<石头位置, 石头据容器>> {
  public:
    static inline 平台::Handle<石头生成> 单列;

    void on_create() override;
    void on_start() override;
};
