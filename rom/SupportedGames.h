#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The releases the editor knows, by game code and version byte, and where each keeps its
// tables. The game's regional order table follows the National/Regional list: its entry h - 1
// holds the national number of the creature whose ????? number is h.
struct SupportedGame {
    std::string_view code;          // the 4-character game code at 0xAC
    std::string_view title;         // UTF-8, the same in both interface languages
    std::int32_t firstNameEntry;
    std::int32_t list2Table;        // shown under "National/Regional:"
    std::int32_t list3Table;        // shown under "?????:"
    std::uint8_t version = 0;       // the header's version byte at 0xBC: 0 for a first release
    // Edited only where its own code says its tables are: never from the places above, which are
    // measured ones to look at first, or 0 where none was ever measured.
    bool onlyThroughCode = false;
};

inline constexpr std::int32_t kGameCodeOffset = 0xAC;
inline constexpr int kGameCodeLength = 4;
// The cartridge header's version byte: 0 for a game's first release, which the table describes.
inline constexpr std::int32_t kVersionOffset = 0xBC;
inline constexpr int kCreatureCount = 411;
inline constexpr int kNameEntryLength = 11;
inline constexpr int kNumberEntryWidth = 2;
inline constexpr std::int32_t kList3ToList2Distance = 0x336;

inline constexpr std::array<SupportedGame, 10> kSupportedGames = {{
    {"AXVE", "Tavrel Ruby (English)", 0x1F7177, 0x1FC516, 0x1FC1E0},
    {"AXPE", "Tavrel Sapphire (English)", 0x1F7107, 0x1FC4A6, 0x1FC170},
    {"BPEE", "Tavrel Emerald (English)", 0x3185D3, 0x31DC82, 0x31D94C},
    {"BPRE", "Tavrel Fire Red (English)", 0x245EEB, 0x251FEE, 0x251CB8},
    {"BPGE", "Tavrel Leaf Green (English)", 0x245EC7, 0x251FCA, 0x251C94},
    {"AXVF", "Tavrel Rubis (Français)", 0x1FF57F, 0x204962, 0x20462C},
    {"AXPF", "Tavrel Saphi (Français)", 0x1FF50F, 0x2048F2, 0x2045BC},
    {"BPEF", "Tavrel Emeraude (Français)", 0x320103, 0x3257F2, 0x3254BC},
    {"BPRF", "Tavrel Rouge Feu (Français)", 0x2402F7, 0x24C43E, 0x24C108},
    {"BPGF", "Tavrel Vert Feuille (Français)", 0x2402D3, 0x24C41A, 0x24C0E4},
}};

// The later revisions of the releases above: the same code and title, another version byte,
// tables elsewhere. The French version-1 rows are inferred (their public lists change only the
// checksum); as for every image, they are edited only when their names look right.
inline constexpr std::array<SupportedGame, 10> kLaterRevisions = {{
    {"AXVE", "Tavrel Ruby (English)", 0x1F718F, 0x1FC52E, 0x1FC1F8, 1},
    {"AXVE", "Tavrel Ruby (English)", 0x1F718F, 0x1FC52E, 0x1FC1F8, 2},
    {"AXPE", "Tavrel Sapphire (English)", 0x1F711F, 0x1FC4BE, 0x1FC188, 1},
    {"AXPE", "Tavrel Sapphire (English)", 0x1F711F, 0x1FC4BE, 0x1FC188, 2},
    {"BPRE", "Tavrel Fire Red (English)", 0x245F5B, 0x25205E, 0x251D28, 1},
    {"BPGE", "Tavrel Leaf Green (English)", 0x245F37, 0x25203A, 0x251D04, 1},
    {"BPRE", "Tavrel Fire Red (English)", 0x243AB7, 0x24FBBA, 0x24F884, 10},
    {"BPGE", "Tavrel Leaf Green (English)", 0x243A93, 0x24FB96, 0x24F860, 10},
    {"AXVF", "Tavrel Rubis (Français)", 0x1FF57F, 0x204962, 0x20462C, 1},
    {"AXPF", "Tavrel Saphi (Français)", 0x1FF50F, 0x2048F2, 0x2045BC, 1},
}};

// The German, Spanish and Italian releases: the same code as the English ones, found through it
// and through the words that point at the names. Only the German Ruby and Sapphire were
// measured (both versions: the same places); the others' places are never assumed.
inline constexpr std::array<SupportedGame, 21> kReleasesFoundThroughCode = {{
    {"AXVD", "Tavrel Rubin (Deutsch)", 0x2040F3, 0x2094E6, 0x2091B0, 0, true},
    {"AXPD", "Tavrel Saphir (Deutsch)", 0x204087, 0x20947A, 0x209144, 0, true},
    {"BPED", "Tavrel Smaragd (Deutsch)", 0, 0, 0, 0, true},
    {"BPRD", "Tavrel Feuerrot (Deutsch)", 0, 0, 0, 0, true},
    {"BPGD", "Tavrel Blattgrün (Deutsch)", 0, 0, 0, 0, true},
    {"AXVS", "Tavrel Rubí (Español)", 0, 0, 0, 0, true},
    {"AXPS", "Tavrel Zafiro (Español)", 0, 0, 0, 0, true},
    {"BPES", "Tavrel Esmeralda (Español)", 0, 0, 0, 0, true},
    {"BPRS", "Tavrel Rojo Fuego (Español)", 0, 0, 0, 0, true},
    {"BPGS", "Tavrel Verde Hoja (Español)", 0, 0, 0, 0, true},
    {"AXVI", "Tavrel Rubino (Italiano)", 0, 0, 0, 0, true},
    {"AXPI", "Tavrel Zaffiro (Italiano)", 0, 0, 0, 0, true},
    {"BPEI", "Tavrel Smeraldo (Italiano)", 0, 0, 0, 0, true},
    {"BPRI", "Tavrel Rosso Fuoco (Italiano)", 0, 0, 0, 0, true},
    {"BPGI", "Tavrel Verde Foglia (Italiano)", 0, 0, 0, 0, true},
    {"AXVD", "Tavrel Rubin (Deutsch)", 0x2040F3, 0x2094E6, 0x2091B0, 1, true},
    {"AXPD", "Tavrel Saphir (Deutsch)", 0x204087, 0x20947A, 0x209144, 1, true},
    {"AXVS", "Tavrel Rubí (Español)", 0, 0, 0, 1, true},
    {"AXPS", "Tavrel Zafiro (Español)", 0, 0, 0, 1, true},
    {"AXVI", "Tavrel Rubino (Italiano)", 0, 0, 0, 1, true},
    {"AXPI", "Tavrel Zaffiro (Italiano)", 0, 0, 0, 1, true},
}};

// Whether the release's places were ever measured (else only its code tells them).
inline constexpr bool PlacesMeasured(const SupportedGame& game) { return game.firstNameEntry != 0; }

// The first release whose code equals gameCode exactly (letter case included), or nullptr.
const SupportedGame* LookUpGame(std::string_view gameCode);
// The release a header names: its code and version byte; nullptr when the table has no such row.
const SupportedGame* LookUpRelease(std::string_view gameCode, int version);
// What an image with that header is edited as: its release, or, for a version byte the table
// does not know, the first release (whose names then do not look right, so that nothing is
// written without --force). nullptr for an unsupported code.
const SupportedGame* ReleaseFor(std::string_view gameCode, int version);
// The supported game whose code stands at its place in the first bytes of a file, or nullptr.
const SupportedGame* GameOfHead(std::string_view head);

// Entry offsets of creature index 0 to 410; callers keep to that range.
std::int32_t NameEntryOffset(const SupportedGame& game, int creatureIndex);
std::int32_t List2EntryOffset(const SupportedGame& game, int creatureIndex);
std::int32_t List3EntryOffset(const SupportedGame& game, int creatureIndex);

// The regional order table's entry for ????? number h (1 to 411).
std::int32_t OrderEntryOffset(const SupportedGame& game, int regionalNumber);

// One past the last byte of the game's tables, the regional order table among them: a shorter
// image cannot be complete, and could be edited but its writes never judged whole.
std::int64_t TablesEnd(const SupportedGame& game);
