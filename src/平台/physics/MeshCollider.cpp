/*
 * Builds the collision shape of a mesh: a convex hull of its own, or a scaled wrapper around a
 * triangle tree shared by colliders of the same mesh. make_shape picks the kind, falling back to a
 * hull for dynamic bodies or bad indices and to a tiny sphere without vertices. The tree is
 * unscaled, so one serves every scale.
 */
#include "平台/physics/MeshCollider.h"

#include <map>

#include "平台/Log.h"
#include "平台/internal/physics/BulletIncludes.h"

namespace 平台 {

namespace {
// Triangle data and its bounding volume tree, built once per mesh asset.
struct SharedTriangles {
    // The array points into these two vectors and the shape into the array, so the vectors must
    // not change after the build. Members are destroyed in reverse order, which frees the shape
    // first.
    std::vector<int> indices;
    std::vector<float> vertices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

struct CacheEntry {
    // Weak on both sides: the cache keeps neither mesh nor tree alive.
    std::weak_ptr<const MeshData> mesh;
    std::weak_ptr<SharedTriangles> triangles;
};

std::map<const MeshData*, CacheEntry>& cache() {
    static std::map<const MeshData*, CacheEntry> c;
    return c;
}

bool has_triangles(const MeshData& m) {
    if (m.indices.size() < 3 || m.positions.empty()) return false;
    for (auto i : m.indices)
        if (i >= m.positions.size()) return false;
    return true;
}

std::shared_ptr<SharedTriangles> triangles_for(const MeshPtr& mesh) {
    auto& c = cache();
    auto it = c.find(mesh.get());
    if (it != c.end()) {
        auto locked = it->second.mesh.lock();
        // The key is a bare address, which a new mesh may reuse after the old one died; comparing
        // the locked pointer rejects such a stale entry.
        if (locked == mesh)
            if (auto t = it->second.triangles.lock()) return t;
    }
    for (auto i = c.begin(); i != c.end();) // forget assets that are gone
        i = i->second.mesh.expired() ? c.erase(i) : std::next(i);
    auto t = std::make_shared<SharedTriangles>();
    std::size_t tri_count = mesh->indices.size() / 3;
    // Leftover indices are dropped: 8 indices give 2 triangles and copy 6.
    t->indices.assign(mesh->indices.begin(), mesh->indices.begin() + tri_count * 3);
    t->vertices.reserve(mesh->positions.size() * 3);
    for (auto& p : mesh->positions)
        t->vertices.insert(t->vertices.end(), {p.x, p.y, p.z});
    t->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(tri_count), t->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->positions.size()), t->vertices.data(), 3 * static_cast<int>(sizeof(float)));
    t->shape = std::make_unique<btBvhTriangleMeshShape>(t->array.get(), true);
    c[mesh.get()] = CacheEntry{mesh, t};
    return t;
}
} // namespace

void MeshCollider::set_mesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    geometry_changed();
}

void MeshCollider::set_convex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    geometry_changed();
}

Bounds MeshCollider::world_bounds() const {
    Vec3 p;
    Quat q;
    shape_pose(object(), p, q);
    if (!mesh_ || mesh_->positions.empty()) return Bounds{p, p};
    Vec3 lo = mesh_->bounds_min, hi = mesh_->bounds_max;
    if (lo == hi) { // bounds never computed: take them from the vertices
        lo = hi = mesh_->positions[0];
        for (auto& v : mesh_->positions) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    Vec3 s = abs_scale();
    // The mesh centre need not be the origin, so it is scaled here and rotated below before being
    // added to the shape's position.
    Vec3 centre = (lo + hi) * 0.5f * s;
    Vec3 half = (hi - lo) * 0.5f * s;
    return oriented_box_bounds(p + q * centre, q, half);
}

btCollisionShape* MeshCollider::make_shape(Vec3 scale) {
    const char* who = object_ptr() ? object_ptr()->name().c_str() : "?";
    if (!mesh_ || mesh_->positions.empty()) {
        Log::warn(std::string("网格碰撞体没有网格，改用极小的球体：") + who);
        return new btSphereShape(0.01f);
    }
    bool hull = convex_;
    if (!hull && motion() == Motion::Dynamic) {
        Log::warn(std::string("动态刚体不能使用三角网格碰撞体，改用凸包：") + who);
        hull = true;
    }
    if (!hull && !has_triangles(*mesh_)) {
        Log::warn(std::string("网格碰撞体的三角形数据无效，改用凸包：") + who);
        hull = true;
    }
    if (hull) {
        auto* shape = new btConvexHullShape();
        // The scale is baked into the points, so a hull is not shared. Passing false puts off the
        // box update to the single call after the loop.
        for (auto& v : mesh_->positions)
            shape->addPoint(bt::vec(v * scale), false);
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        return shape;
    }
    auto shared = triangles_for(mesh_);
    // The scaled shape only points at the shared tree, and this reference keeps that tree alive
    // once the local one ends.
    shape_keep_ = shared;
    return new btScaledBvhTriangleMeshShape(shared->shape.get(), bt::vec(scale));
}

} // namespace 平台
