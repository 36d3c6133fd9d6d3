# Data files of the program folder built from sources in data-src/.
add_executable(KivDataGen ${CMAKE_SOURCE_DIR}/data-src/KivDataGen.cpp)
target_link_libraries(KivDataGen PRIVATE Qt6::Core Qt6::Sql)
set_target_properties(KivDataGen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

add_custom_command(OUTPUT ${KIV_APPDIR}/Msg.db
  COMMAND KivDataGen msgs ${CMAKE_SOURCE_DIR}/data-src/messages.tsv ${KIV_APPDIR}/Msg.db
  DEPENDS KivDataGen ${CMAKE_SOURCE_DIR}/data-src/messages.tsv
  COMMENT "Building the message table Msg.db")
set(KIV_PROP_DBS ${KIV_APPDIR}/objins.db ${KIV_APPDIR}/objchs.db ${KIV_APPDIR}/objenu.db
    ${KIV_APPDIR}/objrus.db)
add_custom_command(OUTPUT ${KIV_PROP_DBS}
  COMMAND KivDataGen props ${CMAKE_SOURCE_DIR}/data-src/objprops.tsv
          ${CMAKE_SOURCE_DIR}/data-src/messages.tsv ${KIV_APPDIR}
  DEPENDS KivDataGen ${CMAKE_SOURCE_DIR}/data-src/objprops.tsv ${CMAKE_SOURCE_DIR}/data-src/messages.tsv
  COMMENT "Building the Object Inspector's row tables")
add_custom_target(KivShellData DEPENDS ${KIV_APPDIR}/Msg.db ${KIV_PROP_DBS})
add_dependencies(KivData KivShellData)
