# The installed tree (cmake --install, CPack): the programs in bin/, their private libraries in
# lib/orrery/, the game data with its font and the font's licence in share/orrery/, and for the desktop
# game its desktop entry, AppStream metainfo and icons; a man page for each program. Programs and
# libraries find each other and the data through paths relative to themselves, so the tree still works
# after it is moved.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ORRERY_PROGRAMS orrery-sim)
if(TARGET orrery)
  list(APPEND ORRERY_PROGRAMS orrery)
endif()
set_target_properties(${ORRERY_PROGRAMS} PROPERTIES INSTALL_RPATH "$ORIGIN/${ORRERY_LIB_FROM_BIN}")
install(TARGETS ${ORRERY_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Shared builds of the engine and the game travel with the programs; static ones are inside them.
foreach(library orrery_engine orrery_game)
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${library} LIBRARY DESTINATION ${ORRERY_LIB_DIR})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${ORRERY_DATA_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orrery)

# `file`.gz beside `file`, compressed as the distribution keeps documents (no name or time stamp in
# the header).
function(orrery_gzip file)
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
endfunction()

# Programs kept in games/ (Debian's place for games) can be linked from bin/ as well, which every PATH
# holds (root's on Debian has no games/).
set(ORRERY_INSTALL_LINK_DIR "" CACHE STRING "Folder under the prefix that also links to the programs")
if(ORRERY_INSTALL_LINK_DIR)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/links)
  foreach(program IN LISTS ORRERY_PROGRAMS)
    file(RELATIVE_PATH target "/${ORRERY_INSTALL_LINK_DIR}" "/${CMAKE_INSTALL_BINDIR}/${program}")
    file(CREATE_LINK ${target} ${PROJECT_BINARY_DIR}/links/${program} SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/links/${program} DESTINATION ${ORRERY_INSTALL_LINK_DIR})
  endforeach()
endif()

set(ORRERY_MAN_PAGES)
foreach(program IN LISTS ORRERY_PROGRAMS)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.6)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${program}.6.in ${page} @ONLY)
  orrery_gzip(${page})
  list(APPEND ORRERY_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(orrery_man_pages ALL DEPENDS ${ORRERY_MAN_PAGES})
install(FILES ${ORRERY_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(TARGET orrery)
  configure_file(${PROJECT_SOURCE_DIR}/apps/orrery/orrery.desktop.in
    ${PROJECT_BINARY_DIR}/desktop/${ORRERY_APP_ID}.desktop @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/apps/orrery/orrery.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/desktop/${ORRERY_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/desktop/${ORRERY_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/desktop/${ORRERY_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(TARGET orrery_icons)
  get_target_property(icon_dir orrery_icons ICON_DIR)
  install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
