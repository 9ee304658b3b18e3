#pragma once
#include "脚本/属性/资源属性.h"

class 石头生成;

// A stone in the world; it reports its death to the stone spawner.
class 石头属性 : public 平台::Behaviour<石头属性, 资源属性<石头生成>> {
  private:
    平台::Handle<::石头生成> 石头;

    平台::Handle<::石头生成>& 生成器() override { return 石头; }
};
