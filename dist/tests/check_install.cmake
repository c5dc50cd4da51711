# Installs the build into the prefix /opt/pensuite below a temporary DESTDIR, checks that every file is where
# the README says and listed in the install manifest, checks the menu entry with desktop-file-validate, and runs
# the installed programs' --version and --help.

set(root "${WORK_DIR}/root")
set(prefix "/opt/pensuite")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${root}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE installed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(top "${root}${prefix}")
set(programs "${top}/${PROGRAM_DIR}")
if(IS_ABSOLUTE "${UDEV_DIR}")
  set(udev "${root}${UDEV_DIR}")
else()
  set(udev "${top}/${UDEV_DIR}")
endif()
set(expected
  "${programs}/penhost" "${programs}/Res.rs" "${programs}/data.rs" "${programs}/libwintab32.so"
  "${programs}/x64/libwintab32.so"
  "${programs}/DisableWinInk.cfg" "${programs}/WintabMapMode.ini" "${programs}/shell.js" "${programs}/SpecialApp.js"
  "${top}/${BINDIR}/penhost" "${udev}/70-norvi-tablet.rules" "${top}/${DATADIR}/applications/penpanel.desktop")
foreach(program penpanel pencheck penfetch)
  list(APPEND expected "${programs}/${program}" "${top}/${BINDIR}/${program}")
endforeach()
set(icons "${top}/${DATADIR}/icons/hicolor")
foreach(size 16 32 48 128 256)
  list(APPEND expected "${icons}/${size}x${size}/apps/penpanel.png")
endforeach()
list(APPEND expected "${icons}/scalable/apps/penpanel.svg")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}\n${out}")
  endif()
endforeach()
# Nothing lands outside the prefix but the udev rule.
file(GLOB outside LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
if(NOT IS_ABSOLUTE "${UDEV_DIR}" AND NOT outside STREQUAL "opt")
  message(FATAL_ERROR "installed outside the prefix: ${outside}")
endif()

# The manifest lists every file and link the installation made (without DESTDIR), so removing by it leaves
# nothing behind.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" manifest)
file(GLOB_RECURSE made LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
foreach(file IN LISTS made)
  list(FIND manifest "/${file}" listed)
  if(listed EQUAL -1)
    message(FATAL_ERROR "installed but not in install_manifest.txt: /${file}")
  endif()
endforeach()

# The command is a link into the program folder, so the program finds its packs beside it.
file(READ_SYMLINK "${top}/${BINDIR}/penhost" link)
get_filename_component(target "${link}" ABSOLUTE BASE_DIR "${top}/${BINDIR}")
if(NOT target STREQUAL "${programs}/penhost")
  message(FATAL_ERROR "${BINDIR}/penhost points to ${link}, not into the program folder")
endif()

# The rule, and the copy Pencheck's repair installs again, are the suite's own text, unchanged.
file(READ "${SOURCE_DIR}/InstallUpdateUninstall/workers/udev/70-norvi-tablet.rules" source_rule)
foreach(copy "${udev}/70-norvi-tablet.rules" "${programs}/driver/udev/70-norvi-tablet.rules")
  if(NOT EXISTS "${copy}")
    message(FATAL_ERROR "not installed: ${copy}")
  endif()
  file(READ "${copy}" rule)
  if(NOT rule STREQUAL source_rule)
    message(FATAL_ERROR "${copy} differs from the suite's rule")
  endif()
endforeach()
file(READ "${top}/${DATADIR}/applications/penpanel.desktop" entry)
string(FIND "${entry}" "\nExec=${prefix}/${BINDIR}/penpanel\n" exec)
if(exec EQUAL -1)
  message(FATAL_ERROR "the menu entry does not start ${prefix}/${BINDIR}/penpanel:\n${entry}")
endif()
# The entry names the icon installed above and passes the desktop's own check.
string(FIND "${entry}" "\nIcon=penpanel\n" icon)
if(icon EQUAL -1)
  message(FATAL_ERROR "the menu entry names no icon penpanel:\n${entry}")
endif()
execute_process(COMMAND desktop-file-validate "${top}/${DATADIR}/applications/penpanel.desktop"
  RESULT_VARIABLE code OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT code EQUAL 0 OR NOT report STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: exit ${code}\n${report}")
endif()

# The installed program answers; the log switch in its folder makes no log for these.
file(WRITE "${programs}/LogConfig.txt" "on\n")
execute_process(COMMAND "${top}/${BINDIR}/penhost" --version
  RESULT_VARIABLE code OUTPUT_VARIABLE version ERROR_VARIABLE errors)
if(NOT code EQUAL 0 OR NOT version STREQUAL "penhost ${VERSION}\n")
  message(FATAL_ERROR "penhost --version: exit ${code}, '${version}' ${errors}")
endif()
execute_process(COMMAND "${top}/${BINDIR}/penhost" --help
  RESULT_VARIABLE code OUTPUT_VARIABLE help ERROR_VARIABLE errors)
string(FIND "${help}" "Usage: penhost" usage)
if(NOT code EQUAL 0 OR NOT usage EQUAL 0)
  message(FATAL_ERROR "penhost --help: exit ${code}, '${help}' ${errors}")
endif()
foreach(program penpanel pencheck penfetch)
  execute_process(COMMAND "${top}/${BINDIR}/${program}" --version
    RESULT_VARIABLE code OUTPUT_VARIABLE version ERROR_VARIABLE errors)
  if(NOT code EQUAL 0 OR NOT version STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version: exit ${code}, '${version}' ${errors}")
  endif()
endforeach()
if(EXISTS "${programs}/Log")
  message(FATAL_ERROR "a program wrote a log for --version or --help")
endif()
message(STATUS "installed into ${top}; penhost ${VERSION}")
