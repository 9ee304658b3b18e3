#pragma once
#include "平台/render/MeshData.h"

namespace 内容::模型 {

// The campfire's flame, about 0.3 across and 0.45 high on y = 0: three tongues around a bright core.
平台::MeshPtr 建筑火焰网格();

} // namespace 内容::模型
