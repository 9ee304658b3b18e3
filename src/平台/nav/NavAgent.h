#pragma once
#include "平台/Component.h"

namespace 平台 {

// Walks its object over the navigation mesh. The agent owns the object's position and heading
// while it is on the mesh: it writes them every navigation step (scaled time). Moving the object
// by hand puts the agent back on the mesh at the nearest point to the new place.
//
// When its object becomes active the agent joins the mesh at the nearest point within the
// module's join reach. With no mesh there it logs one warning and stays inert: set_destination
// does nothing, path_pending() is false, remaining_distance() is 0 and the stopped flag is ignored.
class NavAgent : public Behaviour<NavAgent> {
  public:
    NavAgent() = default;
    NavAgent(const NavAgent& other);

    float speed() const { return speed_; }
    void set_speed(float metres_per_second);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float metres_per_second2);
    float angular_speed() const { return angular_speed_; } // degrees per second
    void set_angular_speed(float degrees_per_second);
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }
    void set_height(float h);

    // Queues a path request toward the mesh point nearest to target. False when the agent is
    // inert or no mesh lies near the target (the old destination then stays).
    bool set_destination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool has_destination() const { return has_destination_; }
    // Forgets the destination and the path.
    void reset_path();

    // Halts movement but keeps destination and path; clearing it resumes.
    void set_stopped(bool stopped);
    bool stopped() const { return stopped_; }

    // True from set_destination until the path exists.
    bool path_pending() const;
    // Along the straight path to the end of the corridor; 0 with no path. While a request is
    // pending: the straight-line distance to the requested point.
    float remaining_distance() const;
    Vec3 velocity() const;
    bool on_mesh() const { return crowd_index_ >= 0; }
    bool inert() const { return inert_; }

    void on_enable() override;
    void on_disable() override;

  private:
    friend class Navigation;
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angular_speed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool stopped_ = false;
    bool has_destination_ = false;
    Vec3 destination_{0.0f};

    // Run-time state (not copied by cloning).
    int crowd_index_ = -1;
    bool tried_ = false; // a join was attempted
    bool inert_ = false; // the last join found no mesh
    bool warned_ = false;
    bool requested_ = false; // the destination was handed to the crowd
    Vec3 last_written_{0.0f};
    float off_mesh_seconds_ = 0.0f; // navigation time off the mesh while one exists
};

} // namespace 平台
