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

# Unity builds: a library's sources are compiled in groups, each group one translation unit,
# so the Qt headers are parsed once per group instead of once per file. A group holds files
# of one folder only, and a file's group follows from its name (the number of groups of a
# folder from its number of files, in powers of two): a file added elsewhere does not move
# others into new company. Names local to a file (anonymous namespace, static) share a
# translation unit with those of the other files of its group: give them names particular
# to their file, or list the file with kiv_unity_exclude. KIV_UNITY=OFF builds every file
# on its own.
option(KIV_UNITY "Compile each library's sources in unity groups" ON)
set(KIV_UNITY_BATCH 8 CACHE STRING "Sources per unity group, on average")

function(kiv_unity target)
  if(NOT KIV_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  set(dirs)
  foreach(src IN LISTS srcs)
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    set(files ${srcs})
    list(FILTER files INCLUDE REGEX "^${dir}/[^/]+$")
    list(LENGTH files count)
    set(groups 1)
    while(groups LESS 64)
      math(EXPR per "(${count} + ${groups} - 1) / ${groups}")
      if(per LESS_EQUAL ${KIV_UNITY_BATCH})
        break()
      endif()
      math(EXPR groups "${groups} * 2")
    endwhile()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}" rel)
    foreach(src IN LISTS files)
      get_filename_component(name ${src} NAME)
      string(MD5 hash ${name})
      string(SUBSTRING ${hash} 0 4 head)
      math(EXPR group "0x${head} % ${groups}")
      set_property(SOURCE ${src} PROPERTY UNITY_GROUP "${rel}_${group}")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# kiv_unity_exclude(file ...): these sources are compiled on their own.
function(kiv_unity_exclude)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
