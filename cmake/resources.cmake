# The program's resources come from one table, the resource script
# res/velnariquorleth.rc, which the Windows build compiles as it is. Here
# cmake/resource_table.py reads it into generated/resource_table.h (the
# artwork files and the dialog templates as plain data) and, for
# embed_resources, an assembler file that builds the artwork in (.incbin) with
# the index the layer looks it up in. Editing the script or the generator
# configures again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RESOURCE_SCRIPT ${PROJECT_SOURCE_DIR}/res/velnariquorleth.rc)

function(read_resource_table)
  set(out ${CMAKE_BINARY_DIR}/generated)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/resource_table.py ${RESOURCE_SCRIPT} ${out}
                          ${ARGN} --depends ${out}/resource_files.txt
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/resource_table.py could not read ${RESOURCE_SCRIPT}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${RESOURCE_SCRIPT} ${PROJECT_SOURCE_DIR}/cmake/resource_table.py)
endfunction()

# Builds the artwork the script names into a target.
function(embed_resources target)
  read_resource_table(--blobs)
  set(out ${CMAKE_BINARY_DIR}/generated)
  file(STRINGS ${out}/resource_files.txt files)
  target_sources(${target} PRIVATE ${out}/resource_blobs.S ${out}/resource_index.cpp)
  target_include_directories(${target} PRIVATE ${out})
  # .incbin is invisible to the dependency scanner.
  set_source_files_properties(${out}/resource_blobs.S TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()
