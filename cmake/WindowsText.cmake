# Copies a text file with Windows line ends, for Notepad of every Windows version:
#   cmake -DINPUT=FILE -DOUTPUT=FILE -P WindowsText.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
