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

# Unity builds: a target's sources are compiled in batches, each batch one translation unit,
# so the Qt and test headers are parsed once per batch instead of once per file. File-local
# names (anonymous namespaces, static functions) of the files of one target share a batch:
# give them names particular to their file. A file that cannot share a batch is listed with
# kiv_unity_exclude. KIV_UNITY=OFF builds every file on its own.
option(KIV_UNITY "Compile each target's sources in unity batches" ON)
set(KIV_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

function(kiv_unity target)
  if(KIV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${KIV_UNITY_BATCH})
  endif()
endfunction()

# kiv_unity_exclude(file ...): these sources are compiled on their own.
function(kiv_unity_exclude)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
