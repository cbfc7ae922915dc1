#pragma once

#include "core/types.h"

// The fixed rules the item type and the interaction kind of a usable item
// give: which items are thrown or kept at the waist, who may use an item
// (mask bits: 1 the dog, 2 the player, 4, 8 and 16 read by the characters)
// and the priority with which an item is chosen when several are in reach.
// Plain functions of the numbers; the rules that ask the player or the dog
// (held items, receivers) are applied by LKF_InteractiveGenComponent.

namespace ZOR::ItemTypeRules
{
// Item types 1, 2, 7, 28 to 32 and 35.
bool isThrowable(u32 itemType);
// Every type but 4, 13, 17 and 18 (heavy items aside).
bool canBeKeptAtWaist(u32 itemType);

// The mask a kind-8 (pick up) item of that type gets, before the player bit
// that playerMaskOnPickUp adds; item type 1 takes the custom mask instead.
u32 pickUpMask(u32 itemType);
// The mask for the kind and item type, without the custom mask: kind 8 by
// the pick-up table (or the custom mask for type 1, with the player bit when
// playerBit), kind 9 the custom mask for types 6, 20, 25 and 26, kind 17 by
// the go-depth types; a heavy item loses the dog bit except for kind 22.
u32 computeMask(u32 kind, u32 itemType, u32 customMask, bool playerBit, bool heavy);
// Whether the record of an item of that kind highlights its actor (not for
// kinds 10, 11, 15, 16 and 18).
bool highlightsActor(u32 kind);

// How the priority of an item type is found.
enum class PriorityRule
{
    Fixed,    // the value given
    Receiver, // item type 34: 120 when it accepts what the player holds, else 40
    HeldItem, // the held-item rule with the value given as base
};
// The priority rule of the item type; item types above 60 (taken as
// unsigned, -1 among them) have priority 0.
PriorityRule priorityRule(u32 itemType, u32& value);
} // namespace ZOR::ItemTypeRules
