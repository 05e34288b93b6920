#pragma once

#ifdef _WIN32
#include <streambuf>
#include <string>

#include <windows.h>

// Standard output or error for text in UTF-8. On a console it is written through the console's
// wide characters, which show every letter whatever the console's code page. A file or a pipe
// of a process with a console (a Command Prompt's `> file`, `| more`) gets the console's code
// page, which `type`, `more` and `find` read, while that code page holds the text; else, and
// where there is no console, the UTF-8 bytes themselves. A failed write fails the stream.
class ConsoleTextBuffer final : public std::streambuf {
public:
    explicit ConsoleTextBuffer(DWORD standardHandle);
    ~ConsoleTextBuffer() override;
    ConsoleTextBuffer(const ConsoleTextBuffer&) = delete;
    ConsoleTextBuffer& operator=(const ConsoleTextBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    HANDLE handle_;
    bool console_ = false;
    UINT codePage_ = 0;  // of a redirected stream's text; 0 for UTF-8
    std::string pending_;
};

// A program of the window subsystem started from a Command Prompt has no standard output:
// it takes its parent's console, so that what it prints shows there. False when there is none.
bool UseParentConsole();
#endif
