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

# The user guide (HTML, under the names the Help command opens) and the change log, a PDF
# laid out from its text by Qt's own PDF writer.
add_executable(KivDocGen ${CMAKE_SOURCE_DIR}/data-src/KivDocGen.cpp)
target_link_libraries(KivDocGen PRIVATE Qt6::Gui)
set_target_properties(KivDocGen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(KIV_DOCS)
foreach(lang TC SC EN)
  set(guide ${KIV_APPDIR}/KivEditor160_${lang}.chm)
  add_custom_command(OUTPUT ${guide}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data-src/help/Guide_${lang}.html ${guide}
    DEPENDS ${CMAKE_SOURCE_DIR}/data-src/help/Guide_${lang}.html
    COMMENT "Installing the user guide KivEditor160_${lang}.chm")
  set(changes ${KIV_APPDIR}/KivEditor160_change_${lang}.pdf)
  add_custom_command(OUTPUT ${changes}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:KivDocGen>
            ${CMAKE_SOURCE_DIR}/data-src/help/ChangeLog_${lang}.md ${changes}
    DEPENDS KivDocGen ${CMAKE_SOURCE_DIR}/data-src/help/ChangeLog_${lang}.md
    COMMENT "Building the change log KivEditor160_change_${lang}.pdf")
  list(APPEND KIV_DOCS ${guide} ${changes})
endforeach()
add_custom_target(KivDocs DEPENDS ${KIV_DOCS})
add_dependencies(KivData KivDocs)
