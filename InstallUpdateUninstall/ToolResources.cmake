# Resources of the tool programs. A program's resources are a zip archive
# appended to its executable, one entry "<TYPE>/<ID>" per resource (read back
# with tools::LoadResourceToBuffer); zip archives the programs carry (the
# payload, Penkill, skins) are made here too.

set(PENSUITE_TOOL_STAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/stage_zip.cmake" CACHE INTERNAL "")

# pensuite_make_zip(<target> <output zip> ENTRIES <entry> <file> [<entry> <file>...])
# Files may be generator expressions; an empty file (a program not built)
# leaves its entry out. Entries keep the given order.
function(pensuite_make_zip target output)
  cmake_parse_arguments(Z "" "" "ENTRIES;DEPENDS" ${ARGN})
  set(pairs "")
  set(files "")
  list(LENGTH Z_ENTRIES n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET Z_ENTRIES ${i} entry)
    list(GET Z_ENTRIES ${j} file)
    list(APPEND pairs "${entry}=${file}")
    list(APPEND files "${file}")
  endforeach()
  set(stage "${CMAKE_CURRENT_BINARY_DIR}/${target}.stage")
  string(REPLACE ";" "|" pair_text "${pairs}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DSTAGE=${stage}" "-DOUTPUT=${output}" "-DPAIRS=${pair_text}"
            -P "${PENSUITE_TOOL_STAGE_SCRIPT}"
    DEPENDS ${files} ${Z_DEPENDS} "${PENSUITE_TOOL_STAGE_SCRIPT}"
    COMMENT "Packing ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

# pensuite_bundle_program(<name> <bare target> RESOURCES <TYPE/ID> <file> ...)
# Writes bin/<name>: the bare program (built elsewhere) with its resources appended.
function(pensuite_bundle_program name bare)
  cmake_parse_arguments(B "" "" "RESOURCES;DEPENDS" ${ARGN})
  set(res_zip "${CMAKE_CURRENT_BINARY_DIR}/${name}.resources.zip")
  pensuite_make_zip(${name}_resources "${res_zip}" ENTRIES ${B_RESOURCES} DEPENDS ${B_DEPENDS})
  set(out "${PENSUITE_BIN_DIR}/${name}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND sh -c "cat \"$1\" \"$2\" > \"$3.part\" && chmod 755 \"$3.part\" && mv \"$3.part\" \"$3\""
            sh "$<TARGET_FILE:${bare}>" "${res_zip}" "${out}"
    DEPENDS ${bare} "${res_zip}" ${name}_resources
    COMMENT "Bundling ${name}"
    VERBATIM)
  add_custom_target(${name}_bundle ALL DEPENDS "${out}")
  set_target_properties(${bare} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bare")
endfunction()
