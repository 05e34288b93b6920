#include "FrenchMessages.h"

// Made by the build from messages/po/fr.po with msgfmt.
extern const std::uint8_t kFrenchCatalogue[];
extern const std::size_t kFrenchCatalogueSize;

const MessageCatalogue& FrenchMessages()
{
    // As the catalogue's header says: Plural-Forms: nplurals=2; plural=(n > 1).
    static const MessageCatalogue catalogue(kFrenchCatalogue, kFrenchCatalogueSize, MessageCatalogue::Plurals::ZeroAndOne);
    return catalogue;
}
