#pragma once
#include "脚本/地图/生成/生成基类.h"
#include "脚本/植物位置.h"

// The tree spawner: places 大树 and keeps "树木数据.json".
class 树木生成 : public 平台::Behaviour<树木生成, 生成基类<植物位置, 树木数据容器>> {
  public:
    static inline 平台::Handle<树木生成> 单列;

    void on_create() override;
    void on_start() override;

  protected:
    // The autosave writes the trees every 30 seconds, and most of the time none has fallen since:
    // the text of an unchanged list is written again as it was, not built anew.
    std::string 存档文本(std::size_t& 数量) override;

  private:
    std::vector<植物位置> 上次的列表;
    std::string 上次的文本;
};
