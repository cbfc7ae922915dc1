#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/types.h"

namespace ZOR
{
class Scene;

// A world: its scenes and its placement (position, angle, scale, flip) that
// pickables without a parent actor take as their parent space. Loading and
// updating worlds come with the scene subsystem.
class World
{
public:
    World() = default;
    // Leaves the world manager's list; the scenes still listed forget it.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Bits of the world's flags.
    enum : u32
    {
        Flag_UpdateSwitch = 0x8, // copied into the entries of its objects
        Flag_Flipped = 0x40,
    };

    // Adds the scene (once) and records this world in it; the first scene
    // also gives the world its name.
    void addScene(Scene* scene);
    // Takes the scene out of the list (a scene that dies leaves its world).
    void removeScene(Scene* scene);
    const String8& getName() const { return m_name; }
    u32 getSceneCount() const { return m_scenes.size(); }
    Scene* getSceneAt(u32 index) const { return m_scenes[index]; }

    const Vec3d& getPos() const { return m_pos; }
    void setPos(const Vec3d& pos) { m_pos = pos; }
    f32 getAngle() const { return m_angle; }
    void setAngle(f32 angle) { m_angle = angle; }
    const Vec2d& getScale() const { return m_scale; }
    void setScale(const Vec2d& scale) { m_scale = scale; }
    bool isFlipped() const { return (m_flags & Flag_Flipped) != 0; }
    void setFlipped(bool flipped) { m_flags = flipped ? (m_flags | Flag_Flipped) : (m_flags & ~u32(Flag_Flipped)); }
    bool getUpdateSwitch() const { return (m_flags & Flag_UpdateSwitch) != 0; }
    void setUpdateSwitch(bool on)
    {
        m_flags = on ? (m_flags | Flag_UpdateSwitch) : (m_flags & ~u32(Flag_UpdateSwitch));
    }
    u32 getFlags() const { return m_flags; }

private:
    vector<Scene*, MemoryId::mId_Vector> m_scenes;
    String8 m_name;
    Vec3d m_pos;
    f32 m_angle = 0.0f;
    Vec2d m_scale{1.0f, 1.0f};
    u32 m_flags = Flag_UpdateSwitch;
};
} // namespace ZOR
