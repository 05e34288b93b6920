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

} // namespace

ConsoleTextBuffer::ConsoleTextBuffer(DWORD standardHandle) : handle_(GetStdHandle(standardHandle))
{
    DWORD mode = 0;
    console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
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
        const int length = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), length);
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
    for (std::size_t done = 0; done < pending_.size();) {
        DWORD written = 0;
        if (!WriteFile(handle_, pending_.data() + done, static_cast<DWORD>(pending_.size() - done), &written, nullptr)
            || written == 0) {
            pending_.clear();
            return -1;
        }
        done += written;
    }
    pending_.clear();
    return 0;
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
