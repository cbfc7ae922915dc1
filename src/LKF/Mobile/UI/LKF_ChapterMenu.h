#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The page of the chapter (map) choice. It shows the chapter list menu with
// it; the main-menu screen reads the chosen chapter from the validated item.
// A back action the list refuses validates the list's back item instead.

namespace ZOR
{
class LKF_ChapterMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ChapterMenu, UIMenuBasic)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 ChapterListMenuId = 0x28FA7302u;
    static constexpr u32 BackItemId = 0xE507848Cu; // "ui_pause_back"

    LKF_ChapterMenu() = default;
    ~LKF_ChapterMenu() override = default;

    void Update(f32 dt) override;
    // Shown: unmaskable, the chapter list shown with its back item; state 1.
    void onSceneActive() override;
    // Hidden: maskable again, the chapter list hidden; state 0.
    void onSceneInactive() override;

    // As the main menu's page: the chosen item is left for the screen.
    void updateChapterMenuPage();

    u32 getState() const { return m_state; }
    UIMenuInterface* getChapterListMenu() const { return m_chapterListMenu; }

private:
    u32 m_state = 0;
    UIMenuInterface* m_chapterListMenu = nullptr;
};

class LKF_ChapterMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ChapterMenu_Template, UIMenuBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ChapterMenu)
};
} // namespace ZOR
