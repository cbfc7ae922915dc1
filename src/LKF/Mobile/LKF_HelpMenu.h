#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The help menu of the pause menu: pages of help the player turns; it
// starts on its first page each time it opens.

namespace ZOR
{
class LKF_HelpMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HelpMenu, UIMenuBasic)

public:
    u32 getPageIndex() const { return m_pageIndex; }
    void setPageIndex(u32 index) { m_pageIndex = index; }

private:
    u32 m_pageIndex = 0;
};
} // namespace ZOR
