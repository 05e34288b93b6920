#include "ConsoleText.h"

#include <algorithm>
#include <cstdio>

namespace {

// How much of text is whole UTF-8 characters: a character cut by the buffer waits for its end.
std::size_t WholeCharacters(const std::string& text)
{
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back for its lead
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            end = text.size() - back;
        break;
    }
    return end;
}

constexpr std::size_t kBufferBytes = 64 * 1024;

std::wstring Wide(const std::string& text, std::size_t count)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(count), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(count), wide.data(), length);
    return wide;
}

// The code page of the console this process has, which `type`, `more` and `find` read a file
// or a pipe in; 0 where there is no console or it reads UTF-8 already.
UINT AttachedConsoleCodePage()
{
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (!console || console == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(console);
    const UINT codePage = GetConsoleOutputCP();
    return codePage == CP_UTF8 ? 0 : codePage;
}

// text in codePage, or nothing when the code page cannot hold every character of it.
bool InCodePage(UINT codePage, const std::wstring& wide, std::string& bytes)
{
    if (wide.empty())
        return true;
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return false;
    bytes.assign(static_cast<std::size_t>(length), '\0');
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                               bytes.data(), length, nullptr, &usedDefault) == length && !usedDefault;
}

bool WriteAll(HANDLE handle, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr)
            || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

ConsoleTextBuffer::ConsoleTextBuffer(DWORD standardHandle) : handle_(GetStdHandle(standardHandle))
{
    DWORD mode = 0;
    console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    if (!console_)
        codePage_ = AttachedConsoleCodePage();
}

ConsoleTextBuffer::~ConsoleTextBuffer()
{
    sync();
}

ConsoleTextBuffer::int_type ConsoleTextBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize ConsoleTextBuffer::xsputn(const char* text, std::streamsize count)
{
    pending_.append(text, static_cast<std::size_t>(count));
    // A console shows each line as it comes; a file or a pipe takes it in large pieces.
    const bool lineEnded = console_ && std::find(text, text + count, '\n') != text + count;
    if ((lineEnded || pending_.size() >= kBufferBytes) && sync() != 0)
        return 0;
    return count;
}

int ConsoleTextBuffer::sync()
{
    if (pending_.empty())
        return 0;
    if (!handle_ || handle_ == INVALID_HANDLE_VALUE) {
        pending_.clear();
        return -1;
    }
    if (console_) {
        const std::size_t whole = WholeCharacters(pending_);
        const std::wstring wide = Wide(pending_, whole);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr)
                || written == 0)
                return -1;
            done += written;
        }
        pending_.erase(0, whole);
        return 0;
    }
    if (codePage_ != 0) {
        const std::size_t whole = WholeCharacters(pending_);
        std::string bytes;
        if (InCodePage(codePage_, Wide(pending_, whole), bytes)) {
            const bool written = WriteAll(handle_, bytes);
            pending_.erase(0, written ? whole : pending_.size());
            return written ? 0 : -1;
        }
        // A letter the code page lacks: UTF-8 from here to the end, so that no letter is lost
        // and the stream changes its encoding at most once.
        codePage_ = 0;
    }
    const bool written = WriteAll(handle_, pending_);
    pending_.clear();
    return written ? 0 : -1;
}

bool UseParentConsole()
{
    const auto valid = [](HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; };
    if (valid(GetStdHandle(STD_OUTPUT_HANDLE)))
        return true;  // redirected to a file or a pipe: that is where the text goes
    // Access denied: the process has a console already (Wine gives one to every child).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    // The console's own screen, for the standard handles the program was started without.
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (!valid(screen))
        return false;
    SetStdHandle(STD_OUTPUT_HANDLE, screen);
    if (!valid(GetStdHandle(STD_ERROR_HANDLE)))
        SetStdHandle(STD_ERROR_HANDLE, screen);
    return true;
}
