#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"

// A changing screen: the character changes costume behind it. The costume
// hanging on it (the one set by the last change, else the one it starts
// with) is shown by a costume actor the screen spawns and binds to itself,
// dressed with the costume's texture bank. The costume set by a change is
// kept in checkpoints. The faction of each costume type is shared with the
// character.

namespace ZOR
{
class LKF_DisguiseScreen : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DisguiseScreen, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_DisguiseScreen() = default;

    // The faction of a costume type (1 to 7); 0 for any other value.
    static u32 getFaction(i32 type);
    // The costume's tag ("MILLER" ... "PRISONERREDSCARF"); invalid for any
    // other value.
    static StringID getCostumeTagOf(i32 type);

    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    i32 getCostume() const { return m_costume; }
    void setCostume(i32 costume) { m_costume = costume; }
    i32 getCurrentCostume() const { return m_currentCostume; }
    // The costume set by the last change, else the starting one.
    i32 getEffectiveCostume() const { return m_currentCostume != 0 ? m_currentCostume : m_costume; }
    StringID getCostumeTag() const { return getCostumeTagOf(getEffectiveCostume()); }
    // The costume the character took off now hangs on the screen.
    void setDisguiseType(i32 type);
    // An EventActivate to every object linked with the costume's tag.
    void sendEventToChildren();
    // Shows the costume actor (a one-second fade) dressed with the
    // costume's bank while the screen is enabled, hides it at once when not.
    void updateCostume();

    // The costume actor (spawned when the screen becomes active) and
    // whether it is bound and dressed (or there is none).
    const ActorRef& getCostumeActor() const { return m_costumeActor; }
    void setCostumeActor(const ActorRef& actor)
    {
        m_costumeActor = actor;
        m_costumeReady = !actor.isValid();
    }
    bool isCostumeReady() const { return m_costumeReady; }

private:
    void spawnCostumeActor();

    i32 m_costume = 0;
    i32 m_currentCostume = 0;
    ActorRef m_costumeActor;
    bool m_costumeReady = false;
    bool m_enableListened = false;
    bool m_screenEventListened = false;
};

class LKF_DisguiseScreen_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DisguiseScreen_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_DisguiseScreen)
    ZOR_DECLARE_SERIALIZE()

public:
    const Path& getCostumeActorPath() const { return m_costumeActorPath; }
    void setCostumeActorPath(const Path& path) { m_costumeActorPath = path; }
    const Vec2d& getCostumeOffset() const { return m_costumeOffset; }
    void setCostumeOffset(const Vec2d& offset) { m_costumeOffset = offset; }

private:
    Path m_costumeActorPath;
    Vec2d m_costumeOffset = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
