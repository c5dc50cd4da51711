# Installation with `cmake --install`: the program folder, commands in bin/, the udev rule and the menu entry.
# Every file it makes is listed in install_manifest.txt (what install(CODE) makes is added by hand; like
# cmake's own lines, without DESTDIR), so the list removes an installation whole.
#
#   <prefix>/${PENSUITE_INSTALL_PROGRAM_DIR}  the program folder: the programs with their packs (Res.rs,
#                                              data.rs), the tuning files and the Wintab library beside them,
#                                              where they look for them
#   <prefix>/${CMAKE_INSTALL_BINDIR}/<program> a link to the program in the program folder
#   ${PENSUITE_UDEV_RULES_DIR}/70-norvi-tablet.rules  (relative: below <prefix>), and a copy in the program
#                                              folder's driver/udev/ for Pencheck's repair
#   <prefix>/${CMAKE_INSTALL_DATADIR}/applications/penpanel.desktop
#   <prefix>/${CMAKE_INSTALL_DATADIR}/icons/hicolor/<size>/apps/penpanel.{png,svg}  the entry's icon
include(GNUInstallDirs)

set(PENSUITE_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/pensuite" CACHE STRING
    "Program folder below the installation prefix")
set(PENSUITE_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING
    "Folder of the udev rule; udev reads /usr/lib/udev/rules.d and /etc/udev/rules.d")

# pensuite_install_program(<name>)
# One line per program: installs the program <name> into the program folder and links it from bin/. <name> is
# its executable target, or a bundled program written to build/bin by pensuite_bundle_program.
function(pensuite_install_program name)
  if(TARGET ${name})
    install(TARGETS ${name} RUNTIME DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}")
  else()
    install(PROGRAMS "${PENSUITE_BIN_DIR}/${name}" DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}")
  endif()
  file(RELATIVE_PATH link "/${CMAKE_INSTALL_BINDIR}" "/${PENSUITE_INSTALL_PROGRAM_DIR}/${name}")
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${name}\")
    file(CREATE_LINK \"${link}\" \"\${bin}/${name}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    message(STATUS \"Linking: \${bin}/${name} -> ${link}\")")
endfunction()

# What every installation carries besides the programs: the packs, the tuning files, the Wintab library, the
# udev rule, the menu entry and its icon. Called once, after the targets are defined.
function(pensuite_install_suite_files)
  set(files "${PENSUITE_BIN_DIR}/Res.rs" "${PENSUITE_BIN_DIR}/data.rs")
  file(GLOB tuning LIST_DIRECTORIES false CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/program/*")
  foreach(file IN LISTS tuning)
    get_filename_component(name "${file}" NAME)
    list(APPEND files "${PENSUITE_BIN_DIR}/${name}")
  endforeach()
  install(FILES ${files} DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}")
  install(FILES "$<TARGET_FILE:wintab32>" DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}")
  # The reference copy the settings application's environment check compares the system copies with.
  install(FILES "$<TARGET_FILE:wintab32>" DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}/x64")
  install(FILES "${PROJECT_SOURCE_DIR}/InstallUpdateUninstall/workers/udev/70-norvi-tablet.rules"
          DESTINATION "${PENSUITE_UDEV_RULES_DIR}")
  # Pencheck's driver repair installs the rule again from the program folder.
  install(FILES "${PROJECT_SOURCE_DIR}/InstallUpdateUninstall/workers/udev/70-norvi-tablet.rules"
          DESTINATION "${PENSUITE_INSTALL_PROGRAM_DIR}/driver/udev")
  # The entry's icon, drawn with the other pictures (resources/), into the icon theme every desktop falls back to.
  install(DIRECTORY "${CMAKE_BINARY_DIR}/resources/pictures/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
  # The entry names the program by its installed path: written at install time, when the prefix is known.
  install(CODE "
    set(PENSUITE_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/penpanel\")
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/penpanel.desktop\")
    configure_file(\"${PROJECT_SOURCE_DIR}/dist/penpanel.desktop.in\" \"\${entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/penpanel.desktop\")
    message(STATUS \"Installing: \${entry}\")")
endfunction()
