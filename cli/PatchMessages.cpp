/*
 * Turns the outcomes of making, applying and inspecting a patch into lines for the user; the
 * outcomes arrive finished, and nothing here touches an image or a patch. The three public
 * functions share small formatters and one wording of why a patch cannot be used. Making and
 * applying run as chains of early returns: refusals come first, and the lines at the end may rely
 * on every earlier case having left. Applying also hands the steps it has in common with other
 * writes to shared helpers, whose bool result decides whether the telling goes on. A file reported
 * as newly written is added to output.written as well.
 */
#include "PatchMessages.h"

#include <iomanip>
#include <sstream>

#include "CompanionMessages.h"
#include "HistoryMessages.h"
#include "OrderMessages.h"
#include "Printable.h"
#include "files/FileSystem.h"
#include "WriteStageMessages.h"
#include "messages/Translation.h"

namespace {

// Pads to eight digits so that leading zeros are kept: 0x1A2B gives 00001A2B. setw holds for the
// next item only, so it has to stand in the same chain, before the number.
std::string CrcText(std::uint32_t crc)
{
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << crc;
    return text.str();
}

// Unlike CrcText this does not pad: 16777216 gives 0x1000000. The prefix is a literal because
// showbase together with uppercase would write 0X.
std::string HexOffset(std::int64_t offset)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << offset;
    return text.str();
}

std::string FormatText(PatchFormat format)
{
    return std::string(PatchFormatName(format));
}

// Why a patch read from patchPath cannot be applied to romPath.
std::string PatchProblemText(const ReadPatch& read, const std::string& romPath, std::int64_t imageSize)
{
    using Problem = ReadPatch::Problem;
    // Only OtherSource uses romPath and imageSize, which is why TellPatchInfo, having no image,
    // can pass an empty path and 0. The switch has no default, so a new Problem without a case
    // here would end in the empty text below.
    switch (read.problem) {
    case Problem::NotAPatch:
        return Tr("not a BPS, IPS or UPS patch");
    case Problem::Truncated:
        return Tr("the patch ends before its last record and checksums: it was cut");
    case Problem::Damaged:
        return Tr("the patch is damaged: its own CRC32 is not that of its bytes");
    case Problem::NoEnd:
        return Tr("the IPS patch has no EOF after its records: it was cut");
    case Problem::Malformed:
        return Tr("the patch is malformed: a size past 64 MiB, a number too long, or a copy, hunk or record outside "
                  "the images, or bytes after its end");
    case Problem::AlreadyApplied:
        return Tr("the image is already what this patch makes");
    // Sets what the patch expects (sourceSize, sourceCrc) against what it was given (imageSize,
    // givenSourceCrc). The path goes through Printable because a file name may hold control
    // characters.
    case Problem::OtherSource:
        // TRANSLATORS: %1 and %4 are sizes in bytes, %2 and %5 CRC32s, %3 the image.
        return Fill(Tr("this patch is for another image: it expects a base of %1 bytes with CRC32 %2; %3 has %4 bytes "
                       "with CRC32 %5"),
                    {std::to_string(read.sourceSize), CrcText(read.sourceCrc), Printable(romPath),
                     std::to_string(imageSize), CrcText(read.givenSourceCrc)});
    case Problem::WrongResult:
        return Fill(Tr("the patch does not make what it says it makes (%1 bytes with CRC32 %2)"),
                    {std::to_string(read.targetSize), CrcText(read.targetCrc)});
    case Problem::None:
        break;
    }
    // Reached for None, where there is nothing to explain. Callers look at the problem or the
    // refusal first, so that this empty text does not end up in a message.
    return {};
}

} // namespace

// Every status but Written returns inside the switch. What follows it can therefore use the
// content, the format and the counts of a finished patch.
void TellMadePatch(CompanionOutput& output, const MakePatchRequest& request, const MakePatchOutcome& outcome)
{
    using Status = MakePatchOutcome::Status;
    const std::string& patch = request.outputPath;
    switch (outcome.status) {
    case Status::NoFormat:
        output.Error(patch, Tr("the patch's name must end in .bps, .ips or .ups, which names its format (.bps is what "
                               "most patchers take; .bps and .ups reach past 16 MiB and make any size)"));
        return;
    // outcome.input names the file the output collided with; it is compared with the image's path
    // to choose between the two wordings.
    case Status::OutputIsInput:
        output.Error(patch, outcome.input == request.romPath
                                ? Tr("is the image itself; the patch must go to another file (nothing written)")
                                : Tr("is the base image itself; the patch must go to another file (nothing written)"));
        return;
    case Status::OutputIsProtocolFile:
        output.Error(patch, Tr("is a file of the writes' own protocol (an image's journal, or the history's); the patch "
                               "must go to another file (nothing written)"));
        return;
    case Status::ImageUnreadable:
        output.Error(outcome.input, Fill(Tr("cannot read: %1; no patch written"), {DescribeFileProblem(outcome.problem)}));
        return;
    // Without a base file the patch is made by taking recorded writes back, so the refusals here
    // are those of an undo. Two situations get a wording of their own; the others borrow undo's.
    case Status::HistoryRefused: {
        using Refusal = UndoOutcome::Refusal;
        if (outcome.history.refusal == Refusal::NothingRecorded) {
            // The suggested command is meant to be pasted, so both paths pass through ShellWord:
            // on POSIX, my rom.gba becomes 'my rom.gba'. CLEAN.gba is for the user to replace.
            output.Error(request.romPath, Fill(Tr("no write of this image is recorded, so there is nothing to make a patch of; "
                                                  "a patch of all it changes from a clean image: %1"),
                                               {std::string(kProgram) + " patch " + ShellWord(request.romPath)
                                                + " --from CLEAN.gba -o " + ShellWord(patch)}));
            return;
        }
        if (outcome.history.refusal == Refusal::NothingToUndo || outcome.history.refusal == Refusal::AlreadyBefore) {
            output.Error(request.romPath, Tr("every recorded write of this image is undone already: the image is as it was "
                                             "before them, and a patch of them would change nothing; no patch written"));
            return;
        }
        // Builds the undo this patch would have needed, from write request.since on, as a dry run,
        // so that TellUndo can word the refusal.
        UndoRequest undo;
        undo.romPath = request.romPath;
        undo.dryRun = true;
        undo.number = request.since;
        // What TellUndo prints as normal output is thrown away, while its errors still reach the
        // user through output.err. The stream is declared before told because told refers to it
        // and must not outlive it.
        std::ostringstream ignored;
        CompanionOutput told{ignored, output.err, output.quiet, {}};
        TellUndo(told, undo, outcome.history, {});
        // These two refusals get a second line that ties undo's message to the patch the user
        // asked for. For the rest, TellUndo's words stand alone.
        if (outcome.history.refusal == Refusal::ChangedSince || outcome.history.refusal == Refusal::HistoryUnreadable)
            output.Error(patch, Tr("the recorded writes cannot all be taken back, so no patch of them can be made; no patch "
                                   "written"));
        return;
    }
    // An IPS record stores its offset in 24 bits: 0xFFFFFF still fits, 0x1000000 (16 MiB) does
    // not. Every limit other than IpsShrinks gets the second wording.
    case Status::FormatCannotHold:
        output.Error(patch, outcome.limit == PatchLimit::IpsShrinks
                                ? Tr("IPS cannot make an image shorter: write a .bps or .ups patch instead (no patch written)")
                                : Tr("IPS reaches only the first 16 MiB of an image, and this patch changes bytes past "
                                     "them or makes the image longer than them: write a .bps or .ups patch instead (no "
                                     "patch written)"));
        return;
    case Status::WriteFailed:
        output.Error(patch, CannotWrite(outcome.problem, patch));
        return;
    case Status::Written:
        break;
    }
    // Must stay below the switch, so that a patch that was refused or failed is not listed as
    // written.
    output.written.push_back(patch);
    const PatchContent& content = outcome.content;
    // The count picks the singular or plural text as well as filling it: one run gives "1 place",
    // three give "3 places".
    const auto places = static_cast<long long>(content.runs.size());
    // TRANSLATORS: %1 is the patch, %2 its format (BPS, IPS, UPS), %3 how many bytes, %4 in how many places.
    output.out << Fill(Tr("%1: %2 patch, changing %3 in %4"),
                       {Printable(patch), FormatText(outcome.format),
                        Fill(TrN("%1 byte", "%1 bytes", outcome.bytes), {std::to_string(outcome.bytes)}),
                        Fill(TrN("%1 place", "%1 places", places), {std::to_string(places)})})
               << '\n';
    // With a base file the patch is the difference from that file and the history plays no part,
    // so this line is left out. Three writes undone from number 5 read "the 3 recorded writes from
    // write 5 on".
    if (request.basePath.empty() && !outcome.history.undone.empty()) {
        const auto writes = static_cast<long long>(outcome.history.undone.size());
        output.out << Fill(TrN("  the %1 recorded write from write %2 on", "  the %1 recorded writes from write %2 on", writes),
                           {std::to_string(writes), std::to_string(outcome.history.number)})
                   << '\n';
    }
    output.out << Fill(Tr("  base:   %1 bytes, CRC32 %2"), {std::to_string(content.sourceSize), CrcText(content.sourceCrc)})
               << '\n'
               << Fill(Tr("  result: %1 bytes, CRC32 %2"), {std::to_string(content.targetSize), CrcText(content.targetCrc)})
               << '\n';
    // The base's CRC32 was just shown on screen, but an IPS file has no room for it, so whoever
    // receives the patch cannot check it.
    if (outcome.format == PatchFormat::Ips)
        output.Warning(patch, Tr("an IPS patch does not tell which image it is for: whoever applies it must have that base "
                                 "(a .bps patch checks it)"));
}

// The order of the checks matters: cases peculiar to patches come before TellWriteStart, those
// that concern the loaded image after it, and the success lines last.
void TellApply(CompanionOutput& output, const ApplyRequest& request, const ApplyOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = ApplyOutcome::Refusal;
    // Only a collision with the patch file is worded here; a collision with another input goes on
    // to the checks below.
    if (outcome.status == WriteOutcome::Status::OutputIsInput && outcome.input == request.patchPath) {
        output.Error(request.outputPath, Tr("is the patch itself; the copy must go to another file (nothing written)"));
        return;
    }
    // Told as a plain result, not as an error. It has to come before the switch below, whose
    // PatchRefused case would report it as one.
    if (outcome.refusal == Refusal::PatchRefused && outcome.read.problem == ReadPatch::Problem::AlreadyApplied) {
        output.out << Fill(Tr("%1: the image is already what this patch makes; nothing written"), {Printable(request.romPath)})
                   << '\n';
        return;
    }
    // patchProblem belongs to reading the patch file; outcome.problem, used further down, belongs
    // to the image.
    if (outcome.refusal == Refusal::PatchUnreadable) {
        output.Error(request.patchPath, Fill(Tr("cannot read: %1; nothing written"), {DescribeFileProblem(outcome.patchProblem)}));
        return;
    }
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const std::vector<std::string>& names = outcome.image.catalog.names;
    switch (outcome.refusal) {
    case Refusal::ImageUnreadable:
        output.Error(request.romPath, Fill(Tr("cannot read: %1; nothing written"), {DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::PatchRefused:
        // The size is taken from the catalog only if an image was loaded, and is 0 otherwise.
        output.Error(request.patchPath,
                     Fill(Tr("%1; nothing written"),
                          {PatchProblemText(outcome.read, request.romPath,
                                            outcome.image.image ? outcome.image.catalog.table.fileSize : 0)}));
        return;
    // Resizes and OutsideTables pass through here on purpose: they forbid a write in place, but a
    // copy can still hold such a result.
    default:
        break;
    }
    // Placed after the refusals, so a patch that was turned down gets no warning, and before the
    // check for writes in place, so the user sees it there too.
    if (outcome.read.format == PatchFormat::Ips)
        output.Warning(request.patchPath, Tr("an IPS patch does not tell which image it is for: applied as it says"));
    const auto places = static_cast<long long>(outcome.changedPlaces);
    // True where the result cannot be expressed as changed entries of the number tables, so that a
    // whole image has to be written.
    const bool whole = outcome.refusal == Refusal::Resizes || outcome.refusal == Refusal::OutsideTables;
    if (whole && !request.ToCopy()) {
        // For OutsideTables the list outcome.outside must hold at least one offset, since its
        // first one is shown.
        if (outcome.refusal == Refusal::Resizes)
            output.Error(request.romPath, Fill(Tr("this patch makes an image of %1 bytes: a write in place keeps the image's "
                                                  "size; write it into a copy with -o COPY (nothing written)"),
                                               {std::to_string(outcome.read.targetSize)}));
        else
            output.Error(request.romPath, Fill(TrN("this patch changes %1 byte besides the number tables (%2): in place only "
                                                   "their entries are written; write it into a copy with -o COPY (nothing "
                                                   "written)",
                                                   "this patch changes %1 bytes besides the number tables (the first at %2): "
                                                   "in place only their entries are written; write it into a copy with -o "
                                                   "COPY (nothing written)",
                                                   static_cast<long long>(outcome.changedBytes)),
                                               {std::to_string(outcome.changedBytes), HexOffset(outcome.outside.front())}));
        return;
    }
    if (TellWriteFailed(output, outcome))
        return;
    // A patch with whole set gets this far only if a copy was asked for, as the block above
    // returned otherwise. The second half of the condition covers the dry run of such a copy.
    if (outcome.wholeCopy || (whole && request.dryRun)) {
        PrintChanges(output, names, outcome.changes);
        // TRANSLATORS: %1 is how many bytes, %2 in how many places, %3 the copy.
        output.out << Fill(outcome.status == WriteOutcome::Status::DryRun
                               ? Tr("%1 in %2 would change, written into %3 as a whole image (dry run: nothing written)")
                               : Tr("%1 in %2 changed, written into %3 as a whole image (a new file, not in the history)"),
                           {Fill(TrN("%1 byte", "%1 bytes", outcome.changedBytes), {std::to_string(outcome.changedBytes)}),
                            Fill(TrN("%1 place", "%1 places", places), {std::to_string(places)}), Printable(request.outputPath)})
                   << '\n';
        if (outcome.refusal == Refusal::Resizes)
            output.out << Fill(Tr("  the image it makes holds %1 bytes; the image had %2"),
                               {std::to_string(outcome.read.targetSize), std::to_string(outcome.image.catalog.table.fileSize)})
                       << '\n';
        // Without wholeCopy this point is reached only by a dry run, which leaves no file to list.
        if (outcome.wholeCopy)
            output.written.push_back(request.outputPath);
        return;
    }
    // False for a dry run, for instance; the helpers below receive it so that they can word the
    // result accordingly.
    const bool written = outcome.status == WriteOutcome::Status::Written;
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list2", outcome.list2After, written);
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list3", outcome.list3After, written);
    TellChanges(output, request, outcome, outcome.changes, true);
    // If nothing was written, the line names the image the user gave instead of the target.
    TellOrderAfter(output, written ? outcome.target : request.romPath, outcome.order, written);
}

// A file that is no patch at all is an error and prints no lines. Any other problem still prints
// the format and what is known, then ends in a checks line that names the problem.
bool TellPatchInfo(CompanionOutput& output, const std::string& patchPath, const ReadPatch& read)
{
    using Problem = ReadPatch::Problem;
    std::ostream& out = output.out;
    if (read.problem == Problem::NotAPatch) {
        output.Error(patchPath, PatchProblemText(read, {}, 0));
        return false;
    }
    out << Fill(Tr("patch:   %1"), {Printable(patchPath)}) << '\n' << Fill(Tr("format:  %1"), {FormatText(read.format)}) << '\n';
    // A patch with checksums whose sizes are negative matches neither branch, so its base and
    // result lines are left out instead of showing numbers that were not read.
    if (read.checksums && read.sourceSize >= 0 && read.targetSize >= 0) {
        out << Fill(Tr("base:    %1 bytes, CRC32 %2"), {std::to_string(read.sourceSize), CrcText(read.sourceCrc)}) << '\n';
        out << Fill(Tr("result:  %1 bytes, CRC32 %2"), {std::to_string(read.targetSize), CrcText(read.targetCrc)}) << '\n';
    } else if (!read.checksums) {
        out << Tr("base:    not told (IPS carries no checksum: any image is taken)") << '\n';
        // IPS states no size for its result, so the number is only a lower bound, and it is shown
        // only if the records were read without a problem.
        if (read.problem == Problem::None)
            out << Fill(Tr("result:  at least %1 bytes"), {std::to_string(read.targetSize)}) << '\n';
    }
    if (read.problem == Problem::None) {
        out << Fill(Tr("places:  %1"), {std::to_string(read.places)}) << '\n';
        // The patch's own CRC32 can be checked from its bytes alone. The other two need an image,
        // and a mismatch there appears on applying, as OtherSource or WrongResult.
        out << (read.checksums ? Tr("checks:  the patch's own CRC32 holds; the base's and the result's are checked when "
                                    "it is applied")
                               : Tr("checks:  none (IPS)"))
            << '\n';
        return true;
    }
    // The problem goes to normal output as part of the description; the false result is what tells
    // the caller that the patch failed.
    out << Fill(Tr("checks:  %1"), {PatchProblemText(read, {}, 0)}) << '\n';
    return false;
}
