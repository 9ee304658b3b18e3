#include "脚本/地图/树木生成.h"

void 树木生成::on_create() {
    生成基类::on_create();
    if (生成基类::单列.get() == this) 单列 = self();
}

void 树木生成::on_start() {
    文件名 = "树木数据.json";
    生成基类::on_start();
}
