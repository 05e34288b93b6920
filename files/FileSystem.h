#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileProblem.h"
#include "RawFile.h"

// The few folder-level operations that the journal and the copies need, each system's own.

// The path of the file that path names, through every symbolic link; the path itself when it
// names nothing or cannot be resolved.
std::string ResolvedPath(const std::string& utf8Path);
// Where a write to path lands: through each symbolic link at the name, also one that names
// nothing yet, to the file it names (which may not exist yet). LinkLoop for links in a circle;
// UntrustedLink for a link of another user in a folder that others may write or that is
// sticky, which the caller must never follow (the kernel's protected_symlinks rule).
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
// Renames a file of this program's own to a new name, refused (EEXIST) when that name is taken.
FileProblem RenameWithoutReplacing(const std::string& from, const std::string& to);
// Makes the folder and the ones above it that are missing, readable by this user only.
FileProblem MakePrivateFolders(const std::string& folder);

// The user's own folder for state that outlives a run: $XDG_STATE_HOME (else ~/.local/state),
// %LOCALAPPDATA% on Windows. Empty when the system tells none.
std::string UserStateFolder();

// The names in a folder, "." and ".." left out.
FileProblem ListFolder(const std::string& folder, std::vector<std::string>& names);

// Who runs the program: its effective user id (0 on Windows), and a user's name for messages
// (the number itself where the system knows no name).
std::uint32_t CurrentUser();
std::string UserName(std::uint32_t user);

// Whether the program's standard output is a pipe whose reader has gone (| head that has read
// what it wanted): no failure of the program's, which ends as a shell expects of it.
bool StandardOutputReaderGone();
