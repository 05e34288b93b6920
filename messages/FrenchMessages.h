#pragma once

#include "MessageCatalogue.h"

// The companion's messages in French, built into the program from messages/po/fr.po.
const MessageCatalogue& FrenchMessages();
