# Fails unless the newest release listed in METAINFO and in the Debian CHANGELOG (both list the
# newest first) is VERSION, so that a version bump in the build cannot ship a software-centre
# entry or a package that names the old one.
file(READ "${METAINFO}" text)
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${text}")
if(NOT release)
  message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()

file(STRINGS "${CHANGELOG}" entry LIMIT_COUNT 1)
if(NOT entry MATCHES "^kelvaro \\(([^)]*)\\) ")
  message(FATAL_ERROR "${CHANGELOG}: \"${entry}\" is no changelog entry of kelvaro")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: newest entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
