#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"

namespace ZOR
{
class AnimatedComponent;
class BasicStateMachine;
class BasicState_Template;
class StateImplement;
struct ImpParamHandler_Template;

// One named parameter: a typed value and, for the parameters an implement
// declares, the address of the variable that receives it.
struct ImpParam
{
    enum Type : u32
    {
        Type_Int = 0,
        Type_Float = 1,
        Type_Vec2d = 2,
        Type_Unset = 3,
    };

    u32 m_id = StringID::InvalidId;
    void* m_ref = nullptr;
    union
    {
        i32 m_int;
        f32 m_float;
        f32 m_vec[2];
    } m_value{};
    u32 m_type = Type_Unset;

    // The value into m_ref, by this record's type.
    void copyValueTo(void* target) const;
};

class ImpParamHandler
{
public:
    ImpParamHandler() = default;
    ~ImpParamHandler() { clear(); }
    ImpParamHandler(const ImpParamHandler&) = delete;
    ImpParamHandler& operator=(const ImpParamHandler&) = delete;

    // One record per template entry, its text parsed by the entry's type.
    void build(const ImpParamHandler_Template& tpl);
    // Declares a parameter with its default value and variable.
    void declareInt(StringID id, i32* ref, i32 defaultValue);
    void declareFloat(StringID id, f32* ref, f32 defaultValue);
    void declareVec2d(StringID id, f32 (*ref)[2], f32 x, f32 y);
    const ImpParam* find(u32 id) const;
    // Every declared parameter's own value into its variable.
    void copyDefaultValueToRef() const;
    // The values of other, by name, into the variables of the parameters
    // declared here of the same name and type.
    void copyValueToRefFromHandler(const ImpParamHandler& other) const;
    void clear();
    bool empty() const { return m_paramList.empty(); }

    vector<ImpParam*> m_paramList;

private:
    ImpParam* add(StringID id, void* ref, u32 type);
};

class BasicState : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicState, IRTTIObject)

public:
    BasicState() = default;
    ~BasicState() override;
    BasicState(const BasicState&) = delete;
    BasicState& operator=(const BasicState&) = delete;

    virtual StateImplement* getImplementCast() const { return nullptr; }
    virtual void reset() { m_finished = false; }
    virtual void initialize(const u32& id, BasicStateMachine* machine);

    bool hasParams() const { return m_params != nullptr && !m_params->empty(); }

    u32 m_id = StringID::InvalidId;
    bool m_owned = false;
    BasicState* m_parent = nullptr;
    BasicStateMachine* m_machine = nullptr;
    const BasicState_Template* m_template = nullptr;
    ImpParamHandler* m_params = nullptr;
    bool m_isImplement = false;
    bool m_finished = false;
    u32 m_nextStateId = StringID::InvalidId;
};

class WithAnimState : public BasicState
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WithAnimState, BasicState)

public:
    void initialize(const u32& id, BasicStateMachine* machine) override;
    virtual void playAnimation(AnimatedComponent* component, const StringID& anim, bool reset);
    virtual void startAnimation(AnimatedComponent* component, const StringID& anim);

    bool isCurAnimFinished() const;

    u32 m_anim = StringID::InvalidId;
    u32 m_playedAnim = StringID::InvalidId;
    u32 m_animToPlay = StringID::InvalidId;
    bool m_restartAnim = false;
    bool m_finishOnSignal = false;
    bool m_finishOnMainNode = true;
    bool m_alwaysRestart = true;
};
} // namespace ZOR
