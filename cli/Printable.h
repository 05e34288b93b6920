#pragma once

#include <string>

// Text from files and arguments made safe for a terminal: control characters (C0, DEL and
// the UTF-8 forms of C1) become \xNN or \u00NN, so a file cannot send escape sequences; characters
// a terminal shows as nothing (no-break space, byte order mark, zero widths) become \uNNNN, and
// bytes that are no UTF-8 (a file name in another encoding) become \xNN.
std::string Printable(const std::string& utf8);

// A word of a command line shown for the user to run (a path, a creature's name), Printable and
// quoted as the system's shell needs it: in single quotes on POSIX where it holds more than
// letters, digits and -_./:=@%+, (a ' as '\''); in double quotes on Windows where it holds a
// space or a character cmd.exe or PowerShell takes apart.
std::string ShellWord(const std::string& utf8);
