# Installing and packaging: `cmake --install` puts the programs in bin and the data in
# share/turret-defence (the programs find it relative to themselves), with the desktop entry, the
# icon and the AppStream metadata; CPack makes a .deb and a .tar.gz of the game (the lab, which
# needs the lab's packages, is installed by `cmake --install` but not packed).
set(TD_APP_ID com.example.turretdefence)
set(TD_DATA_DIR ${CMAKE_INSTALL_DATADIR}/turret-defence)

install(TARGETS turret-defence RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
if(TARGET localization-converter)
  install(TARGETS localization-converter RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TD_DATA_DIR} COMPONENT game
        PATTERN lab EXCLUDE)
if(TARGET turret-defence-lab)
  install(TARGETS turret-defence-lab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT lab)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/lab DESTINATION ${TD_DATA_DIR} COMPONENT lab)
endif()

# The release's date is the one CHANGELOG.md gives the project's version.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md release_line REGEX "^## \\[${PROJECT_VERSION}\\] - ")
if(NOT release_line MATCHES "([0-9]+-[0-9]+-[0-9]+)")
  message(FATAL_ERROR "CHANGELOG.md has no \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" line for the project's version")
endif()
set(TD_RELEASE_DATE ${CMAKE_MATCH_1})
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
configure_file(${pkg}/${TD_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${TD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${pkg}/${TD_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/${TD_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/turret-defence.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${TD_APP_ID}.png COMPONENT game)
install(FILES ${pkg}/turret-defence.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TD_APP_ID}.svg COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/turret-defence COMPONENT game)

# The .deb depends on the libraries the programs link (found by dpkg-shlibdeps) and on the
# packages the game's list marks "runtime" (the fonts it draws with).
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/packages/game.txt game_packages REGEX "^[a-z0-9][^ #]* +runtime")
list(TRANSFORM game_packages REPLACE " +runtime.*" "")
list(JOIN game_packages ", " TD_RUNTIME_DEPENDS)

set(CPACK_PACKAGE_NAME turret-defence)
set(CPACK_PACKAGE_VENDOR "The Turret Defence developers")
set(CPACK_PACKAGE_CONTACT "The Turret Defence developers <turret-defence@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "One turret in the middle of the map holds off waves of enemies while \
the coin they drop buys upgrades; an idle reward fills while the game runs. A desktop game in a \
portrait window (the mouse is the finger, Escape the back key), also playable headless for \
automation.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TD_RUNTIME_DEPENDS}")
set(CPACK_ARCHIVE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
include(CPack)
