#pragma once

// Frame stepping and the displayed entries of a scroll menu in the UI test
// scene.

#include "gameplay/Components/UI/UIItem.h"

#include "../../gameplay/support/UIScene.h"

#include <vector>

namespace ZOR
{
class ScrollMenuScene : public UIScene
{
protected:
    void runFrames(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            frame(1.0f / 60.0f);
    }
    // Indices of the entries shown.
    std::vector<u32> displayed() const
    {
        std::vector<u32> out;
        for (u32 i = 0; i < m_entries.size(); ++i)
        {
            if (m_entries[i]->getIsDisplay())
                out.push_back(i);
        }
        return out;
    }

    std::vector<UIItemBasic*> m_entries;
};
} // namespace ZOR
