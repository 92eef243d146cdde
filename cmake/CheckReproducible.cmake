# Builds the program once more, from scratch in another tree, and fails unless
# the two executables are the same bytes: nothing of the time or the place of
# a build may get into the program.
#   cmake -DSOURCE=<dir> -DTREE=<dir> -DPROGRAM=<exe> -DTOOLCHAIN=<file>
#         -DBUILD_TYPE=<type> -DART=<dir> -P CheckReproducible.cmake
file(REMOVE_RECURSE "${TREE}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${TREE}" "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}"
          "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DKORVASI_ART_DIR=${ART}" -DKORVASI_TESTS=OFF
  OUTPUT_QUIET RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "could not configure the second build")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${TREE}" --target KorvasiLayoutViewer -j 4
  OUTPUT_QUIET RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "could not build the program a second time")
endif()
get_filename_component(name "${PROGRAM}" NAME)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PROGRAM}" "${TREE}/${name}"
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${name} differs between two builds of the same sources")
endif()
file(SHA256 "${PROGRAM}" hash)
message(STATUS "${name} is the same in both builds: sha256 ${hash}")
file(REMOVE_RECURSE "${TREE}")
