#pragma once
#include "平台/Engine.h"
#include "音效播放基类.h"

// Interface sounds (button clicks) by number: a clip of 音效列表 played on a source of 主音效.
class 全局UI音效管理 : public 平台::Behaviour<全局UI音效管理, 音效播放基类> {
  public:
    static inline 平台::Handle<全局UI音效管理> 单列;

    void 播放音效(int 音效索引, int 音源);
    // The button click of the live instance; silent when there is none.
    static void 播放点击音效();

    void on_create() override;
};
