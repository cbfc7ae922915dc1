#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// The social connection page, an options sub-page: one button connects or
// disconnects Facebook, another Twitter, each showing the network's state
// in its own text; the close button or a back action hands back to the
// options page.

namespace ZOR
{
class LKF_OptionMobilePage;

class LKF_ConnexionSocialMenu : public UIMenuBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ConnexionSocialMenu, UIMenuBasic)

public:
    enum State : u32
    {
        State_Inactive = 0,
        State_Active = 1,
        State_Closing = 2,
    };

    static constexpr u32 FacebookButtonId = 0x9A880E1Du; // "UI_SOCIALCONNEXION_CONNECTFB"
    static constexpr u32 TwitterButtonId = 0x8FD61C36u;  // "UI_SOCIALCONNEXION_CONNECTTWITTER"
    static constexpr u32 CloseButtonId = 0xBF5A27DEu;
    static constexpr u32 NotConnectedTextId = 2161;
    static constexpr u32 ConnectedTextId = 2162;

    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void updateMainSocialPage();

    u32 getState() const { return m_state; }
    LKF_OptionMobilePage* getOwner() const { return m_owner; }
    void setOwner(LKF_OptionMobilePage* owner) { m_owner = owner; }

private:
    void close();

    u32 m_state = State_Inactive;
    LKF_OptionMobilePage* m_owner = nullptr;
};

class LKF_ConnexionSocialMenu_Template : public UIMenuBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ConnexionSocialMenu_Template, UIMenuBasic_Template)

public:
    ActorComponent* createComponent() const override { return LKF_ConnexionSocialMenu::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return LKF_ConnexionSocialMenu::GetClassCRCStatic(); }
};
} // namespace ZOR
