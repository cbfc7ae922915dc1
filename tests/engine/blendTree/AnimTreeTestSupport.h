#pragma once

// A small sub-animation set that the 2D tree's leaves bind to.

#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"

#include <initializer_list>

namespace ZOR::AnimTreeTest
{
// A set of one-second sub-animations: "walk" and "lever" play once, "run"
// loops.
struct OneSecondSet
{
    SubAnimSet_Template setTemplate;
    SubAnimSet set;
    AnimTreeLoadResource load;

    OneSecondSet()
    {
        for (const char* name : {"walk", "run", "lever"})
        {
            SubAnim_Template t;
            t.m_name = StringID(name);
            t.m_loop = StringID(name) == StringID("run");
            setTemplate.m_subAnims.push_back(t);
        }
        setTemplate.postSerialize(nullptr);
        for (SubAnim_Template& t : setTemplate.m_subAnims)
        {
            t.m_startTime = 0.0f;
            t.m_stopTime = 1.0f;
        }
        set.setTemplate(&setTemplate);
        load.m_subAnimSet = &set;
    }
};

} // namespace ZOR::AnimTreeTest
