#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/string/StringID.h"
#include "engine/actors/components/IUpdateFxInputCriteria.h"
#include "engine/sound/SoundComponent.h"

// The effects and sound of a growing tree, on its root branch only: an
// effect played when the root starts moving, one running while it moves,
// one played when it stops and one running while it is grown at all, each
// through the actor's effect controller (the particle generators they start
// emit along the branch). The root's growth speed (length units per second,
// negative while retracting, 0 for a step of 0) is fed to the actor's effect
// bank and sound component as their input "speed".

namespace ZOR
{
class FXControllerComponent;
class FxBankComponent;

class QD2_BezierBranchFxComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchFxComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchFxComponent_Template() = default;
    ~QD2_BezierBranchFxComponent_Template() override = default;

    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;

    StringID m_startFx;
    StringID m_moveFx;
    StringID m_stopFx;
    StringID m_grownFx;
};

class QD2_BezierBranchFxComponent : public QD2_BezierBranchComponent,
                                    public IUpdateSoundInputCriteria,
                                    public IUpdateFxInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchFxComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 InvalidHandle = 0xFFFFFFFFu;
    // A cursor above this counts as grown.
    static constexpr f32 GrownCursor = 0.00001f;

    QD2_BezierBranchFxComponent() = default;
    // Generators it handed the branch to let go of it.
    ~QD2_BezierBranchFxComponent() override;

    void onLoaded() override;
    void onFinalizeLoad() override;
    // The bank and the sound component stop asking this component.
    void onDestroy() override;
    void onBecomeInactive() override;
    void update(f32 dt) override;

    void updateFxInput() override;
    void updateSoundInput() override;

    void updateFx();
    // Plays the effect and hands this branch to the generators it started.
    u32 playFX(const StringID& id);

    f32 getSpeed() const { return m_speed; }
    bool isMoving() const { return m_moving; }
    u32 getMoveFxHandle() const { return m_moveFxHandle; }
    u32 getGrownFxHandle() const { return m_grownFxHandle; }
    u32 getSoundInputIndex() const { return m_soundInputIndex; }

    static const StringID& getSpeedInputId();

private:
    const QD2_BezierBranchFxComponent_Template* getFxTemplate() const;

    FXControllerComponent* m_fxController = nullptr;
    FxBankComponent* m_fxBank = nullptr;
    SoundComponent* m_sound = nullptr;
    bool m_moving = false;
    u32 m_moveFxHandle = InvalidHandle;
    u32 m_grownFxHandle = InvalidHandle;
    u32 m_soundInputIndex = InvalidHandle;
    f32 m_speed = 0.0f;
};
} // namespace ZOR
