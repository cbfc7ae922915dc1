#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"
#include "gameplay/CompareNumbers.h"
#include "gameplay/Components/Trigger/Test/TriggerSelection.h"

// The tests of the trigger test component: each judges the combined
// selection of the frame. Made by class id from the factory
// "triggerTestFactory"; each writes the empty group of its base first.

namespace ZOR
{
class TriggerTestAbstract : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTestAbstract, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // The comparisons (compareNumbers), the measured value on the left;
    // any other value passes nothing.
    enum Compare : i32
    {
        Compare_Greater = CompareNumbers_Greater,
        Compare_GreaterOrEqual = CompareNumbers_GreaterOrEqual,
        Compare_Equal = CompareNumbers_Equal,
        Compare_LessOrEqual = CompareNumbers_LessOrEqual,
        Compare_Less = CompareNumbers_Less,
    };

    ~TriggerTestAbstract() override = default;
    virtual bool test(TriggerActorList& actors) = 0;
};

// The number of entries (duplicates included) against a threshold.
class TriggerTest_Count : public TriggerTestAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTest_Count, TriggerTestAbstract)
    ZOR_DECLARE_SERIALIZE()

public:
    bool test(TriggerActorList& actors) override;

    u32 m_threshold = 1;
    Compare m_compare = Compare_GreaterOrEqual;
};

// The stick-physics speed of each actor against a threshold: every actor
// (m_minCount 0) or at least m_minCount of them must pass.
class TriggerTest_Speed : public TriggerTestAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTest_Speed, TriggerTestAbstract)
    ZOR_DECLARE_SERIALIZE()

public:
    bool test(TriggerActorList& actors) override;

    f32 m_threshold = 1.0f;
    Compare m_compare = Compare_GreaterOrEqual;
    u32 m_minCount = 0;
};

// Every actor plays the animation m_anim.
class TriggerTest_Anim : public TriggerTestAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTest_Anim, TriggerTestAbstract)
    ZOR_DECLARE_SERIALIZE()

public:
    bool test(TriggerActorList& actors) override;

    // Kept with the data; the test does not read it.
    i32 m_animMode = 0;
    StringID m_anim;
    // Every animation name met on the tested actors (for the editor).
    vector<StringID, MemoryId::mId_Vector> m_animNames;
};
} // namespace ZOR
