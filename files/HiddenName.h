#pragma once

#include <cstddef>
#include <string>

// A hidden name beside path for a file of this program's own (a journal, a new version):
// ".NAME" and the suffix, where NAME is cut and followed by a hash of all of it when the
// whole would pass nameLimit bytes.
std::string HiddenNameBeside(const std::string& path, const std::string& suffix, std::size_t nameLimit);
