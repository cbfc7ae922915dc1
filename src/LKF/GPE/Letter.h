#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

// The collectible of a level: a letter, a photograph or a keepsake. Used by
// the player character, the dog or the arcade game, it is collected once:
// it vanishes from the world, the collection statistic grows, the find is
// broadcast and the encyclopaedia records the entry; its sounds play, and a
// short sequence (opening, displayed, talking while the voice plays,
// hiding) ends with a trigger tag and, after a delay, the encyclopaedia
// page of the entry.

namespace ZOR
{
class SoundComponent;
class TextureGraphicComponent;

class LKF_Letter : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Letter, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum LetterState : u32
    {
        Letter_Hidden = 0,
        Letter_Opening = 1,
        Letter_Displayed = 2,
        Letter_Talking = 3,
        Letter_Hiding = 4,
    };
    static constexpr u32 NoWikiEntry = 0xFFFFFFFFu;
    // Seconds of the opening state (restored at each activation).
    static constexpr f32 DefaultDisplayDelay = 1.5f;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    // The collection itself; only from the hidden state.
    void startDisplay() override;

    // The picture shows (a picture component whose alpha is not 0).
    bool isLetterVisible() const;
    // Whether the persistent data records the letter as collected for that
    // map (empty: the current one); false while nothing records it.
    bool checkIfActorHasBeenCollected(const Path& mapPath) const;

    LetterState getLetterState() const { return m_letterState; }
    f32 getStateTime() const { return m_stateTime; }
    // Seconds since the hiding began (-1: no page pending).
    f32 getWikiTimer() const { return m_wikiTimer; }
    const ActorRef& getUser() const { return m_user; }

    bool hasVoice() const { return m_hasVoice; }
    void setHasVoice(bool on) { m_hasVoice = on; }
    const StringID& getDoneTag() const { return m_doneTag; }
    void setDoneTag(const StringID& tag) { m_doneTag = tag; }
    u32 getWikiEntry() const { return m_wikiEntry; }
    void setWikiEntry(u32 entry) { m_wikiEntry = entry; }
    u32 getCollectibleIndex() const { return m_collectibleIndex; }
    void setCollectibleIndex(u32 index) { m_collectibleIndex = index; }
    f32 getDisplayDelay() const { return m_displayDelay; }
    f32 getHintTimer() const { return m_hintTimer; }
    void setHint(bool enabled, f32 delay)
    {
        m_hintEnabled = enabled;
        m_hintDelay = delay;
    }

private:
    void changeState(LetterState state);
    // Into hiding; the page follows later when the letter has an entry and
    // the encyclopaedia does not block it.
    void startHiding();
    void hideLetter();
    void lookUpComponents();
    // Sends the encyclopaedia the entry with the three options.
    void sendWiki(bool show, bool clear, bool collectible) const;
    // The collection asked by a query or a forced pick (skip: straight to
    // the voice and the page).
    void pick(bool skipDisplay);
    bool wikiBlocked() const;
    void stopUpdating();
    // The dog hint, every update until the letter is collected: while the
    // letter lies in the current view and the player near its depth, the
    // time adds up; past hintDelay the dog is asked to scent it out, and
    // asked again 15 s later while it still lies there.
    void updateDogHint(f32 dt);

    bool m_hasVoice = false;
    StringID m_doneTag;
    u32 m_reservedValue = 0;
    u32 m_wikiEntry = NoWikiEntry;
    u32 m_collectibleIndex = 0;
    bool m_hintEnabled = true;
    f32 m_hintDelay = 10.0f;
    f32 m_displayDelay = DefaultDisplayDelay;

    LetterState m_letterState = Letter_Hidden;
    f32 m_stateTime = 0.0f;
    f32 m_wikiTimer = -1.0f;
    f32 m_hintTimer = 0.0f;
    bool m_hintDone = false;
    SoundPlayingID m_voiceId = SoundPlayingID_Invalid;
    ActorRef m_user;
    TextureGraphicComponent* m_picture = nullptr;
    SoundComponent* m_sound = nullptr;
    bool m_listening = false;
};

class LKF_Letter_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Letter_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Letter)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getWikiDelay() const { return m_wikiDelay; }
    void setWikiDelay(f32 seconds) { m_wikiDelay = seconds; }

private:
    f32 m_wikiDelay = 4.0f;
    f32 m_reservedFloat = 0.0f;
    bool m_reservedFlag = false;
    Vec2d m_reservedSize1 = Vec2d(600.0f, 600.0f);
    Vec2d m_reservedSize2 = Vec2d(600.0f, 100.0f);
};
} // namespace ZOR
