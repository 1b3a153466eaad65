# Fails unless the newest release listed in METAINFO (releases come newest first) is VERSION,
# so a version bump in the build cannot ship a software-centre entry that names the old one.
file(READ "${METAINFO}" text)
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${text}")
if(NOT release)
  message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${METAINFO}: newest release is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
