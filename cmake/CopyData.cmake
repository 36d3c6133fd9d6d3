# file(COPY) skips files whose time stamp already matches, so a rebuild copies only changes.
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST} PATTERN "Generated.cmake" EXCLUDE)
endif()
