# Writes a text file as a Windows editor shows it: CR LF line ends, and with BOM=ON the UTF-8
# byte order mark first, without which older Notepads read UTF-8 as the ANSI code page.
#   cmake -DINPUT=README.md -DOUTPUT=README.txt -DBOM=ON -P windows_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 byte_order_mark)
  string(PREPEND text "${byte_order_mark}")
endif()
file(WRITE ${OUTPUT} "${text}")
