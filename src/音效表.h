#pragma once

// The numbers the two sound players are called with: a clip by its place in 音效列表, a source by
// its place in 主音效. The scene builders fill both lists by these numbers.
struct 音效表 {
    // The clips of 游戏场景音效管理.
    static constexpr int 挥砍 = 0;     // the player's strike
    static constexpr int 敲击 = 1;     // a tree or a stone takes damage
    static constexpr int 生物攻击 = 2; // a neutral or an aggressive creature attacks
    static constexpr int 发射 = 3;     // a defence tower fires
    static constexpr int 拒绝 = 4;     // not enough attribute points or currency
    static constexpr int 拾取 = 5;     // goods picked up
    static constexpr int 受伤 = 6;     // the player's hurt cry, on 反馈音源
    static constexpr int 落空 = 7;     // a strike that met nothing, on 反馈音源
    static constexpr int 世界音效数量 = 8;

    // The sources of 游戏场景音效管理. Every world sound first stops 挥砍音源.
    static constexpr int 挥砍音源 = 0;
    static constexpr int 敲击音源 = 1; // hits on trees and stones, and pickups
    static constexpr int 其余音源 = 2; // creatures, towers and refusals
    static constexpr int 世界音源数量 = 3;

    // 全局UI音效管理 has one clip, the click, and one source.
    static constexpr int 点击 = 0;
    static constexpr int 点击音源 = 0;
};
