#pragma once
#include "脚本/属性/资源属性.h"

class 树木生成;

// A tree in the world; it reports its death to the tree spawner.
class 树木属性 : public 平台::Behaviour<树木属性, 资源属性<树木生成>> {
  private:
    平台::Handle<::树木生成> 树木;

    平台::Handle<::树木生成>& 生成器() override { return 树木; }
};
