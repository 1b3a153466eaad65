# Fails unless the desktop entry ENTRY starts PROGRAM by its full path and PROGRAM exists, so
# that the menu entry works whatever PATH the desktop session has. The Exec key is read as a
# desktop reads it: the string's escapes first, then the quotes of a quoted word, then %%.
file(STRINGS "${ENTRY}" exec REGEX "^Exec=" ENCODING UTF-8)
string(REGEX REPLACE "^Exec=" "" word "${exec}")
string(REPLACE "\\\\" "\\" word "${word}")
if(word MATCHES "^\"(.*)\"$")
  set(word "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\\\\([\"`$\\\\])" "\\1" word "${word}")
elseif(word MATCHES "[ \"'\\$`]")
  message(FATAL_ERROR "${ENTRY}: \"${exec}\" has a reserved character outside quotes")
endif()
string(REPLACE "%%" "%" word "${word}")
if(NOT word STREQUAL PROGRAM)
  message(FATAL_ERROR "${ENTRY}: \"${exec}\" starts \"${word}\", expected \"${PROGRAM}\"")
endif()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "${ENTRY} starts ${PROGRAM}, which is not installed")
endif()
