#pragma once

// The gameplay events declare their payload fields with ZOR_EVENT_FIELD.
#include "engine/events/EventField.h"
