# Data files of the program folder built from sources in data-src/.
add_executable(KivDataGen ${CMAKE_SOURCE_DIR}/data-src/KivDataGen.cpp)
target_link_libraries(KivDataGen PRIVATE Qt6::Core Qt6::Sql)
set_target_properties(KivDataGen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_custom_command(OUTPUT ${KIV_APPDIR}/Msg.db
  COMMAND KivDataGen msgs ${CMAKE_SOURCE_DIR}/data-src/messages.tsv ${KIV_APPDIR}/Msg.db
  DEPENDS KivDataGen ${CMAKE_SOURCE_DIR}/data-src/messages.tsv
  COMMENT "Building the message table Msg.db")
add_custom_target(KivShellData DEPENDS ${KIV_APPDIR}/Msg.db)
add_dependencies(KivData KivShellData)
