#pragma once

#include "files/MessageCatalogue.h"

// The companion's messages in French, built into the program from cli/po/fr.po.
const MessageCatalogue& FrenchMessages();
