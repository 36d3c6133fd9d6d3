# Sources of the given folders (top level of each folder only; subfolders are
# listed on their own so a folder's widgets can go to another target).
function(kiv_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Reruns moc for a target whenever its globbed source list changes. Ninja's moc step only
# watches the headers it scanned last time, so a header added to an existing build would
# never be scanned for Q_OBJECT; a changed list drops the step's time stamp instead.
function(kiv_moc_on_new_files target)
  get_target_property(srcs ${target} SOURCES)
  list(SORT srcs)
  string(REPLACE ";" "\n" text "${srcs}")
  set(list_file ${CMAKE_BINARY_DIR}/CMakeFiles/${target}_sources.txt)
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${list_file} "${text}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()
