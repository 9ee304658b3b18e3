#pragma once
#include <vector>

#include "脚本/属性/所有的属性.h"
#include "脚本/属性/掉落物数据.h"

// A resource of the world, a tree or a stone: a hit plays the knock and takes health; at 0 it leaves
// its spawner's list, disappears and lays its drops round its foot, the counts scaled by its height. The
// kinds differ only in the spawner they report to, T生成器, whose handle each keeps under its own name.
template <class T生成器> class 资源属性 : public 所有的属性 {
  public:
    std::vector<掉落物数据> 掉落物列表;

    void on_start() override;
    void 受伤(float 受伤) override;

  protected:
    // The spawner field of the kind.
    virtual 平台::Handle<T生成器>& 生成器() = 0;

  private:
    void 死亡();
    void 掉落();
    void 调整掉落物数据();
};
