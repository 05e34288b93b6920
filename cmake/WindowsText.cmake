# Copies a UTF-8 text file for Notepad of every Windows version: Windows line ends, and the
# byte order mark by which Notepads before 2019 tell UTF-8 from the ANSI code page:
#   cmake -DINPUT=FILE -DOUTPUT=FILE -P WindowsText.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE "${OUTPUT}" "${byte_order_mark}${text}")
