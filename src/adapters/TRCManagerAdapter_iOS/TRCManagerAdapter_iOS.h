#pragma once

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"

// System-message manager of the iOS build: the table of the engine's error
// contexts (message class, menu, texts and display settings). The game's
// manager derives from it for the game's own contexts. There is always disk
// space.

namespace ZOR
{
// A message that never shows: removed as soon as its turn comes.
class TRCMessage_AutoKill : public TRCMessage_Base
{
public:
    TRCMessage_AutoKill(const StringID& menuId, ErrorContext context, i32 value)
        : TRCMessage_Base(menuId, context, value)
    {
    }
    bool start() override { return false; }
};

class TRCManagerAdapter_iOS : public TRCManagerAdapter
{
public:
    // The generic system-message menu and the rating-question menu.
    static constexpr u32 GenericMenu = 0xDCE3B59Cu;
    static constexpr u32 RatingQuestionMenu = 0xD2A156AFu;

    TRCManagerAdapter_iOS() = default;
    ~TRCManagerAdapter_iOS() override = default;

    // The base's init.
    void init() override;
    // Answers the shown message from the platform's scripted message-box
    // answers first (see answerFromScript), then the base's update.
    void update(f32 dt) override;
    void term() override {}
    // A new message for the context, or null when iOS has none for it.
    TRCMessage_Base* internal_buildAndAddMessage(ErrorContext context) override;
    bool checkSpaceDisk(ErrorContext context, u32 size) override;
    using TRCManagerAdapter::checkSpaceDisk;

    // The text, or the text, a space and button 1's icon text of that icon
    // type (-1: the text unchanged).
    static String8 buildText(const String8& text, i32 iconType);

    // A scripted answer waiting on the platform (the host script's
    // "messagebox N") validates a button of the message on screen, as a
    // touch on it does: 2 the button of type 0, 3 the button of type 1 (the
    // validating answer), 4 the button of type 2 (the single button). It is
    // taken once the message has been shown for a frame; an answer that
    // names no shown button is taken and dropped with a log line. False when
    // no answer was taken.
    bool answerFromScript();
};
} // namespace ZOR
