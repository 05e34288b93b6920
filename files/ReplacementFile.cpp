#include "ReplacementFile.h"

#include <cerrno>
#include <random>

#include "FileSystem.h"
#include "HiddenName.h"
#include "ImageLock.h"

// What every system does alike; the Posix and Windows files hold the rest.

ReplacementFile::ReplacementFile(const std::string& targetPath, const RawFile* permissionsFrom)
{
    if ((problem_ = FollowLinks(targetPath, target_)))
        return;
    FileIdentity identity;
    if (!IdentityOfPath(target_, identity)) {
        // The file being replaced: written only where the user may write it, and by one writer at a time.
        existing_ = RawFile(target_, RawFile::Access::ReadWrite, RawFile::MissingFile::Fail);
        if (!existing_.IsOpen()) {
            problem_ = existing_.Problem();
            return;
        }
        // Write protection is the user's word, for root too, whom the system lets write anyway.
        FileFacts facts;
        if (!existing_.Facts(facts) && !facts.anyWritePermission) {
            problem_ = FileProblem::System(EACCES);
            return;
        }
        if ((problem_ = LockImage(existing_, LockMode::Exclusive, kDefaultLockWaitMilliseconds)))
            return;
    }
    // A file replaced keeps its own permissions (and, for root, its owner): it stays the user's file.
    TakePermissions(existing_.IsOpen() ? &existing_ : permissionsFrom);
    if ((problem_ = CreateBeside()))
        temporary_.clear();
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temporary_.empty()) {
        file_.Close();
        RemoveFile(temporary_);
    }
}

FileProblem ReplacementFile::CreateBeside()
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::size_t limit = NameLimitOf(FolderOf(target_));
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = HiddenNameBeside(target_, ".zindle-" + std::to_string(random() % 1000000000u), limit);
        const FileProblem created = CreatePrivateFile(temporary_, file_);
        if (!created || created.kind != FileProblem::Kind::System || created.errorNumber != EEXIST)
            return created;
    }
    return FileProblem::System(EEXIST);
}

FileProblem ReplacementFile::CopyFrom(const RawFile& source)
{
    if (problem_)
        return problem_;
    FileProblem problem;
    const std::int64_t size = source.Size(problem);
    if (problem)
        return problem;
    return CopyContents(source, size);
}

FileProblem ReplacementFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    if (problem_)
        return problem_;
    return file_.WriteAt(offset, data, count);
}

FileProblem ReplacementFile::Commit()
{
    if (problem_)
        return problem_;
    if (const FileProblem problem = file_.Flush())
        return problem;
    if (const FileProblem problem = PutInPlace())
        return problem;
    committed_ = true;
    // The rename itself becomes durable with the folder.
    FlushFolder(FolderOf(target_));
    return {};
}
