# Writes the names of SYS6811L for the assembly of its top page: one EQU
# line for each N record (address, name) of SYS6811L's debug information
# DSY, into OUT. Names whose value lies in the top page ($FE00-$FFBD) are
# left out: they are the slots of the top page's table, which the top page
# defines itself. Run as cmake -DDSY=... -DOUT=... -P system_names.cmake.
file(STRINGS "${DSY}" records REGEX "^N [0-9A-Fa-f]+ [A-Za-z0-9_]+$")
if(NOT records)
  message(FATAL_ERROR "${DSY} holds no names")
endif()
set(text "; SYS6811L's names for its top page (written by the build)\n")
foreach(record ${records})
  string(REGEX REPLACE "^N ([0-9A-Fa-f]+) (.+)$" "\\1;\\2" fields "${record}")
  list(GET fields 0 value)
  list(GET fields 1 name)
  math(EXPR address "0x${value}")
  if(address GREATER_EQUAL 65024 AND address LESS_EQUAL 65469)
    continue()
  endif()
  string(APPEND text "${name} EQU $${value}\n")
endforeach()
file(WRITE "${OUT}" "${text}")
