#pragma once

#include <string>

// A name as people type it when they look for it: letters in lower case and without their
// accents ("Lób" and "LOB" both become "lob"; "Œ" becomes "oe"), everything else as it is.
std::string SearchKey(const std::string& utf8);
