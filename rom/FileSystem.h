#pragma once

#include <string>

#include "FileProblem.h"
#include "RawFile.h"

// The few folder-level operations that the journal and the copies need, each system's own.

// The path of the file that path names, through every symbolic link; the path itself when it
// names nothing or cannot be resolved.
std::string ResolvedPath(const std::string& utf8Path);
// Where a write to path lands: through each symbolic link at the name, also one that names
// nothing yet, to the file it names (which may not exist yet). LinkLoop for links in a circle.
FileProblem FollowLinks(const std::string& utf8Path, std::string& target);
// The folder part of a path ("." for a bare name) and the name in it.
std::string FolderOf(const std::string& utf8Path);
std::string NameOf(const std::string& utf8Path);
std::string JoinPath(const std::string& folder, const std::string& name);

// The longest file name, in bytes of UTF-8, that the folder takes.
std::size_t NameLimitOf(const std::string& folder);

// A new file that only this user can read and write, refused (EEXIST) when the name is taken.
// Hidden where the system has such a mark; names starting with a dot are hidden elsewhere.
FileProblem CreatePrivateFile(const std::string& utf8Path, RawFile& file);
FileProblem RemoveFile(const std::string& utf8Path);
// Makes the folder's entries (a new or removed name) durable; where a system cannot flush a
// folder, its own file system keeps names safely and this does nothing.
FileProblem FlushFolder(const std::string& folder);
// Makes the folder and the ones above it, those it makes readable by this user only.
FileProblem MakePrivateFolders(const std::string& folder);

// The user's own folder for state that outlives a run: $XDG_STATE_HOME (else ~/.local/state),
// %LOCALAPPDATA% on Windows. Empty when the system tells none.
std::string UserStateFolder();

// The system refused for want of permission (a protected file or folder, a read-only mount).
bool IsPermissionProblem(const FileProblem& problem);
