# Writes the manual page of the companion from its own --help texts, so that the page and the
# program never disagree: cmake -DPROGRAM=... -DVERSION=... -DOUTPUT=... -P ManualPage.cmake
set(commands info list export import get set check)

# roff reads a backslash as an escape and a line that starts with . or ' as a request.
function(roff_text text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(help_of out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed")
    endif()
    roff_text("${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(overview)
set(page ".TH ZINDLE-ZODAD 1 \"\" \"zindle-zodad ${VERSION}\" \"User Commands\"
.SH NAME
zindle-zodad \\- batch editing of the creature numbers of Tavrel GBA ROM images
.SH SYNOPSIS
.B zindle-zodad
.I COMMAND
[\\fIOPTIONS\\fR] \\fIROM\\fR ...
.SH DESCRIPTION
The companion of Zindle Zodad Editor. It lists, reads and changes the two numbers of each
of a game's 411 creatures, and carries them to and from CSV for editing in a spreadsheet.
.PP
.nf
${overview}.fi
.SH COMMANDS
")
foreach(command IN LISTS commands)
    help_of(help ${command})
    string(APPEND page ".SS ${command}\n.nf\n${help}.fi\n")
endforeach()
string(APPEND page ".SH \"EXIT STATUS\"
0 on success, 1 on any error (every error is told on standard error as FILE: error: ...),
and the argument parser's own status for a usage error.
.SH NOTES
import and set write all or nothing: a complete new image replaces the old one in one
rename, under an advisory lock that the editor's Save takes too.
.SH \"SEE ALSO\"
.BR zindle-zodad-editor (1)
")
file(WRITE ${OUTPUT} "${page}")
