#pragma once

#include <string>

// A name as people type it when they look for it: letters in lower case and without their
// accents ("Lób" and "LOB" both become "lob"; "Œ" becomes "oe"), everything else as it is.
std::string SearchKey(const std::string& utf8);

// A name as people type it who leave out what a keyboard makes hard: SearchKey's letters and
// digits alone, without spaces, punctuation or the game's bracketed signs ("FARFETCH'D",
// "Farfetch d" and "farfetchd" all become "farfetchd"; "NIDORAN[f]" becomes "nidoran").
std::string LooseSearchKey(const std::string& utf8);
