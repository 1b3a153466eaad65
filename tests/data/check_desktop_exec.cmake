# Fails unless the desktop entry ENTRY starts PROGRAM by its full path and PROGRAM exists, so
# that the menu entry works whatever PATH the desktop session has.
file(STRINGS "${ENTRY}" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PROGRAM}")
  message(FATAL_ERROR "${ENTRY}: \"${exec}\", expected \"Exec=${PROGRAM}\"")
endif()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "${ENTRY} starts ${PROGRAM}, which is not installed")
endif()
