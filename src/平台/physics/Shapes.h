#pragma once
// The primitive collider types: box, sphere, capsule, and a collider from a mesh asset.
#include "平台/physics/BoxCollider.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/MeshCollider.h"
#include "平台/physics/SphereCollider.h"
