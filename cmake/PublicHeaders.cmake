# tarvenna_library_headers(TARGET FOLDER PUBLIC_HEADERS...)
#
# Every include is written from the repository root ("engine/tm_store.h").
# A library sees the whole tree; its users see only the headers it names as
# public, which are copied into a folder of the build tree that the library
# offers them. A header left out stays private to its library (and to the
# tests, benchmarks and fuzz targets, which look inside on purpose).
function(tarvenna_library_headers target folder)
  set(public_root ${PROJECT_BINARY_DIR}/public/${target})
  foreach(header ${ARGN})
    configure_file(${PROJECT_SOURCE_DIR}/${folder}/${header}
                   ${public_root}/${folder}/${header} COPYONLY)
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_include_directories(${target} INTERFACE ${public_root})
endfunction()

# Tests, benchmarks and fuzz targets read the tree as it is.
function(tarvenna_sees_internals target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
