#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The base of the game's social managers: what the encyclopaedia's page
// asks a manager to share (the permission, the entry, a collectible's page
// or a historical entry's, and its two texts), the network's connected state
// where the manager keeps one, and the one request that waits for the
// service's connection. It also builds the address of the shared entry's
// page on the static content server.

namespace ZOR
{
enum ZOR_LANGUAGE : i32;

class LKF_SocialManager
{
public:
    // Deployment setting: the static content server (scheme and host, no
    // trailing slash, at most 255 characters) in front of the pages' paths.
    // Defaults to HTTPS; a null text restores the default.
    static void setContentServerHost(const char* host);
    static String8 getContentServerHost();
    static constexpr const char* DefaultContentServerHost = "https://static-content.invalid";

    // The pages' language segment for a language ("eng", "fr", ...). For
    // languages without a page of their own (7, 8, 9 and above 17) the code
    // is left as it was.
    static void getLangCode(ZOR_LANGUAGE language, String8& code);
    // The same for the localisation manager's current language.
    static void getCurrentLang(String8& code);
    // The host, then "/larkfall/item/items/" for a collectible or
    // "/larkfall/wiki/wikis/" for a historical entry, the current language's
    // code, "/", the shared id and ".html" (two slashes stand before the id
    // for a language without pages).
    String8 getItemAddress() const;

    // No network connection (the system adapter's connection type 0; no
    // system adapter counts as none).
    static bool isNetworkDisabled();
    // When the connection type is 'type', the warning dialog (texts 2128
    // and 2417) and true. Called with 0: true means no network, and the
    // player was told.
    static bool checkCurrentNetworkConnectionType(i32 type);
    static constexpr u32 NoNetworkTitleText = 2128;
    // The system message that an entry may not be shared.
    static constexpr i32 ShareNotAllowedMessage = 819;
    // The localised title of an entry's share (the post's link name, the
    // short message's first line).
    static constexpr u32 ShareTitleText = 1211;
    static constexpr u32 NoNetworkMessageText = 2417;

    // The request carried out once the service is connected.
    enum PendingRequest : u32
    {
        PendingRequest_OpenLink = 0,
        PendingRequest_InviteFriends = 1,
        PendingRequest_Achievements = 2,
        PendingRequest_Post = 3,
        PendingRequest_None = 4,
    };
    u32 getPendingRequest() const { return m_pendingRequest; }
    const String8& getPendingArgument() const { return m_pendingArgument; }

    void setShareAllowed(bool allowed) { m_shareAllowed = allowed; }
    bool isShareAllowed() const { return m_shareAllowed; }
    // Set: the shared link points at the collectible's page; clear: at the
    // historical entry's.
    void setCollectible(bool collectible) { m_collectible = collectible; }
    bool isCollectible() const { return m_collectible; }
    void setSharedId(u32 id) { m_sharedId = id; }
    u32 getSharedId() const { return m_sharedId; }
    void setConnected(bool connected) { m_connected = connected; }
    bool isConnected() const { return m_connected; }

protected:
    // Text 0 or 1 (other indices are ignored; reading one gives text 0).
    void setShareTextAt(u32 index, const String8& text)
    {
        if (index < 2)
            m_shareTexts[index] = text;
    }
    const String8& shareTextAt(u32 index) const { return m_shareTexts[index < 2 ? index : 0]; }
    // The one-button message that the entry may not be shared.
    static void showShareNotAllowed();
    // Takes the menus' pad cursor away while a platform sheet is shown, or
    // gives it back.
    static void disablePadCursor(bool disable);
    void setPending(u32 request, const String8& argument)
    {
        m_pendingRequest = request;
        m_pendingArgument = argument;
    }
    // After a pending request ran: none, argument "none".
    void clearPending() { setPending(PendingRequest_None, String8("none")); }
    // The localised text of that id (empty without localisation).
    static String8 localisedText(u32 id);

private:
    bool m_shareAllowed = true;
    bool m_collectible = false;
    bool m_connected = false;
    u32 m_sharedId = 0;
    String8 m_shareTexts[2];
    u32 m_pendingRequest = PendingRequest_None;
    String8 m_pendingArgument;
};
} // namespace ZOR
