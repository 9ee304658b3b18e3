#pragma once
#include "平台/Engine.h"

// Marks the terrain object as the generated map. It has no fields and no behaviour.
class 地图生成 : public 平台::Behaviour<地图生成> {};
