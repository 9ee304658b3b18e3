/*
 * Only a stored value of exactly 1 counts as a saved game; a missing key reads as 0.
 */
#include "脚本/存储/新游戏.h"

#include "平台/Preferences.h"

void 新游戏::on_create() {
    平台::claim_single(单列, this);
    平台::engine().keep_across_loads(&object());
}

void 新游戏::on_start() {
    是否有存档 = 平台::Preferences::get_int("存档", 0) == 1;
}

void 新游戏::更新灵敏度(float 新值) {
    旋转灵敏度 = 新值;
    平台::Preferences::set_float("摄像机灵敏度", 新值);
}
