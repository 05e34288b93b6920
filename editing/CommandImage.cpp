/*
 * Opens an image for one command and settles what it is as a verdict. The checks run in a fixed
 * order, text file, refused opening, then the status and doubts of the catalog, and the first that
 * applies decides, so the catalog is loaded only once the image has opened as asked.
 * ReadCreatureTable adds the numbers on top of that opening, while ImageGameAt goes by a file's
 * first bytes alone.
 */
#include "CommandImage.h"

#include <algorithm>

#include "CsvText.h"
#include "rom/SupportedGames.h"

OpenRefusal RefusalOf(const FileProblem& openProblem, bool edit)
{
    switch (openProblem.kind) {
    case FileProblem::Kind::None:
        return OpenRefusal::None;
    case FileProblem::Kind::Busy:
        return OpenRefusal::Busy;
    case FileProblem::Kind::PendingJournal:
        return OpenRefusal::PendingJournal;
    case FileProblem::Kind::NoLocks:
        // Missing locks have a refusal of their own only for an edit; a read is told Unreadable.
        return edit ? OpenRefusal::NoLocks : OpenRefusal::Unreadable;
    default:
        return edit && IsPermissionProblem(openProblem) ? OpenRefusal::WriteProtected : OpenRefusal::Unreadable;
    }
}

std::string HeadOf(const RawFile& file)
{
    std::string head(4096, '\0');
    std::size_t got = 0;
    if (file.ReadAt(0, head.data(), head.size(), &got))
        got = 0;
    // Cut to what was read: a 100-byte file gives 100 bytes, without the zeros the buffer was
    // filled with, and a failed read gives an empty text.
    head.resize(got);
    return head;
}

CommandImage OpenImageForCommand(const std::string& romPath, ImageFile::Use use)
{
    CommandImage opened;
    opened.image = std::make_unique<ImageFile>(romPath, use);
    const RawFile& file = opened.image->File();
    // A text in the image's place is told before anything else: most often a CSV given first.
    if (const std::string head = file.IsOpen() ? HeadOf(file) : std::string(); !GameOfHead(head) && LooksLikeText(head)) {
        opened.verdict = CommandImage::Verdict::TextNotImage;
        FileProblem unsized;  // what it holds now, as a message tells it
        // No catalog is loaded on this path, so the size is set by hand; a negative one becomes 0.
        opened.catalog.table.fileSize = std::max<std::int64_t>(0, file.Size(unsized));
        return opened;
    }
    opened.problem = opened.image->Problem();
    // The verdict stays Refused, its starting value, so only the refusal needs setting.
    if ((opened.refusal = RefusalOf(opened.problem, use == ImageFile::Use::Edit)) != OpenRefusal::None)
        return opened;
    opened.catalog = LoadCreatureCatalog(*opened.image);
    switch (opened.catalog.table.status) {
    case RomNameTable::Status::CannotRead:
        opened.verdict = CommandImage::Verdict::CannotRead;
        break;
    case RomNameTable::Status::Unsupported:
        opened.verdict = CommandImage::Verdict::Unsupported;
        break;
    case RomNameTable::Status::TooShort:
        opened.verdict = CommandImage::Verdict::Cut;
        break;
    case RomNameTable::Status::SpeciesRecords:
        opened.verdict = CommandImage::Verdict::SpeciesRecords;
        break;
    case RomNameTable::Status::NotFoundThroughCode:
        opened.verdict = CommandImage::Verdict::NotFoundThroughCode;
        break;
    case RomNameTable::Status::Loaded:
        opened.verdict = DoubtOf(opened.catalog) == CatalogDoubt::None ? CommandImage::Verdict::Ready : CommandImage::Verdict::Doubtful;
        break;
    }
    return opened;
}

CreatureTable ReadCreatureTable(const std::string& romPath)
{
    CreatureTable table;
    table.image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    // The rows stay empty and table.problem says nothing here: the reason is in table.image, which
    // a caller must look at first.
    if (!table.image.Loaded())
        return table;
    CreatureRows rows = ReadCreatureRows(table.image.image->File(), table.image.catalog);
    table.rows = std::move(rows.rows);
    table.problem = rows.problem;
    return table;
}

const SupportedGame* ImageGameAt(const std::string& path)
{
    const RawFile file(path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    return file.IsOpen() ? GameOfHead(HeadOf(file)) : nullptr;
}

bool MayBeForced(const CommandImage& image)
{
    // The verdict is not consulted, so the answer means something only for an image that is
    // Loaded().
    return DoubtOf(image.catalog) != CatalogDoubt::Places;
}
