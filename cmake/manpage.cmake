# cmake -DEKIROAM=path/to/ekiroam -DTEMPLATE=ekiroam.6.in -DOUT=ekiroam.6 -DVERSION=v -P manpage.cmake
#
# Writes the man page from the template, with the OPTIONS section made from
# the program's own -h listing, so the page names every option the parser
# knows, with the same help text and default.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EKIROAM} -h OUTPUT_VARIABLE usage RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "manpage: ${EKIROAM} -h failed (${rc}): ${err}")
endif()

# roff: a backslash is \e, a dash in a name \-, and no line may start with a dot.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help texts hold semicolons, which a CMake list would split at.
string(REPLACE ";" "@SEMI@" usage "${usage}")
string(REPLACE "\n" ";" lines "${usage}")
set(options "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^  -([a-z-]+)( ([a-z]+))?$")
    string(REPLACE "-" "\\-" name "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_3)
      string(APPEND options ".TP\n.BI \\-${name} \" ${CMAKE_MATCH_3}\"\n")
    else()
      string(APPEND options ".TP\n.B \\-${name}\n")
    endif()
    math(EXPR count "${count} + 1")
  elseif(line MATCHES "^    \t(.*)$")
    roff_escape("${CMAKE_MATCH_1}" help)
    string(APPEND options "${help}\n")
  endif()
endforeach()
string(REPLACE "@SEMI@" ";" options "${options}")
if(count EQUAL 0)
  message(FATAL_ERROR "manpage: no options in the output of ${EKIROAM} -h")
endif()

string(TIMESTAMP date "%Y-%m-%d" UTC)
file(READ ${TEMPLATE} page)
string(REPLACE "@OPTIONS@" "${options}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@DATE@" "${date}" page "${page}")
file(WRITE ${OUT} "${page}")
