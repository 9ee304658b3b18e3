#pragma once
#include <vector>

#include "脚本/属性/所有的属性.h"
#include "脚本/属性/掉落物数据.h"

class 树木生成;

// A tree in the world: a hit plays the knock and takes health; at 0 it leaves its spawner's list,
// disappears and scatters its drops, the counts scaled by its height.
class 树木属性 : public 平台::Behaviour<树木属性, 所有的属性> {
  public:
    std::vector<掉落物数据> 掉落物列表;

    void on_start() override;
    void 受伤(float 受伤) override;

  private:
    平台::Handle<::树木生成> 树木;

    void 死亡();
    void 掉落();
    void 调整掉落物数据();
};
