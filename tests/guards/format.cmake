# SPDX-License-Identifier: MIT
# Fails when a C++ file of the project is not formatted as .clang-format says.
# cmake -DROOT=<source folder> -DCLANG_FORMAT=<program> -P format.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false
  "${ROOT}/rules/*.h" "${ROOT}/rules/*.cpp" "${ROOT}/register/*.h" "${ROOT}/register/*.cpp"
  "${ROOT}/cli/*.h" "${ROOT}/cli/*.cpp" "${ROOT}/ui/*.h" "${ROOT}/ui/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp"
  "${ROOT}/resources/*.h" "${ROOT}/resources/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")
list(SORT files)
execute_process(
  COMMAND "${CLANG_FORMAT}" --style=file --dry-run --Werror ${files}
  WORKING_DIRECTORY "${ROOT}"
  RESULT_VARIABLE result
  ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not formatted as .clang-format says (clang-format -i FILE fixes it):\n${report}")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted as .clang-format says.")
