#pragma once
#include "平台/Engine.h"
#include "平台/physics/Physics.h"
#include "平台/ui/Text.h"
#include "脚本/手机操控/遮挡淡化.h"

// The third-person camera: waits for the character, then after every frame orbits it at a
// distance turned by drags on the right of the screen, pulls in behind obstacles, keeps above the
// ground and glides to its target. 抖动 shakes it with the boss banner.
class 手机摄像机控制 : public 平台::Behaviour<手机摄像机控制> {
  public:
    平台::Handle<平台::Object> 玩家;
    float 默认距离 = 5.0f;
    float 高度偏移 = 2.0f;
    float 垂直角度限制 = 70.0f;
    float 触控区域宽度比例 = 0.4f;
    float 位置平滑 = 8.0f;
    float 旋转平滑 = 10.0f;
    float 碰撞安全距离 = 0.5f;
    平台::LayerMask 碰撞检测层 = 0;
    float 最低高度 = 1.0f;
    平台::LayerMask 地面检测层 = 0;
    // Desktop comfort: with a mouse (not on touch) a drag that does not start over the UI orbits
    // from anywhere on the screen, in degrees per pixel at sensitivity 1 (300 px: 135°). The right
    // stick of a game controller orbits in degrees per second at full deflection.
    float 鼠标每像素角度 = 0.45f;
    float 手柄每秒角度 = 150.0f;
    // The game sets these two: looking up further than 最小垂直角 lifts the camera over the
    // character (it keeps above the ground and the character), so the character would leave the
    // frame at the bottom; with 近处高度偏移 at 0 or more, the height offset goes from 高度偏移 at
    // the full distance to it at none, so a camera pulled in comes down to the character's head
    // instead of hanging over it (in the canopy that made it pull in). Both off by default.
    float 最小垂直角 = -90.0f;
    float 近处高度偏移 = -1.0f;
    // The points of the character that must stay in view: head and chest, above its feet.
    float 头部高度 = 1.6f;
    float 胸口高度 = 1.2f;
    // Share of the half field of view the character's middle may reach before the view turns to
    // keep it on screen.
    float 画面安全比例 = 0.7f;
    // Layers whose objects fade while they stand between the camera and the character.
    平台::LayerMask 淡化层 = 0;
    int 部件遮挡层 = -1;

  private:
    float 当前水平角 = 0.0f;
    float 当前垂直角 = 0.0f;
    float 当前有效距离 = 5.0f;
    平台::Vec3 目标位置{0.0f};
    平台::Quat 目标旋转{1.0f, 0.0f, 0.0f, 0.0f};
    bool 正在控制中 = false;
    平台::Vec3 碰撞偏移方向{0.0f};
    float 初始默认距离 = 5.0f;
    bool 鼠标任意处环绕 = false; // decided on start: off on touch, where the right-side zone rules
    bool 鼠标拖动中 = false;
    平台::Vec2 上次鼠标位置{0.0f};
    bool 已选起始朝向 = false;
    遮挡淡化 淡化;

  public:
    float 文本抖动强度 = 6.0f;
    float 摄像机抖动强度 = 1.0f;
    float 抖动持续时间 = 1.0f;
    平台::Handle<平台::Text> BOSS文本;

    void 开始抖动();
    平台::Routine 抖动();

    void on_start() override;
    void on_after_frame() override;
    void on_disable() override;

    // Read-outs for the HUD and tests.
    float 水平角() const { return 当前水平角; }
    float 垂直角() const { return 当前垂直角; }
    float 有效距离() const { return 当前有效距离; }
    bool 是否正在控制() const { return 正在控制中; }
    平台::Vec3 目标() const { return 目标位置; }
    std::size_t 淡化中数量() const { return 淡化.淡化中数量(); }
    // The character's head and chest in the world, the points the view keeps.
    std::vector<平台::Vec3> 关注点() const;

  private:
    平台::Routine 等待玩家实例化();
    void 处理右侧输入();
    void 处理旋转输入(float 水平变化, float 垂直变化);
    bool 处理桌面鼠标();
    void 处理手柄();
    void 转动(float 水平变化, float 垂直变化);
    void 选择起始朝向();
    bool 朝向通畅(float 水平角) const;
    void 计算目标位置();
    void 处理碰撞检测();
    void 保持视线();
    void 保持在画面中();
    void 设置文本可见(bool 可见);

    bool 报告过缺少新游戏 = false;
};
