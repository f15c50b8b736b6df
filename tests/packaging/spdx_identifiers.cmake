# SPDX-License-Identifier: MIT
# Every build file and script of the project names its licence in its first lines.
# The project's own folders only: build trees and fetched sources are not its files.
file(GLOB top RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(files build.sh .ci/run CMakeLists.txt)
foreach(folder IN LISTS top)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder} OR folder MATCHES "^(build|\\.)")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/${folder}/CMakeLists.txt ${SOURCE_DIR}/${folder}/*.cmake
    ${SOURCE_DIR}/${folder}/*.sh ${SOURCE_DIR}/${folder}/*.py)
  list(APPEND files ${found})
endforeach()
set(missing "")
foreach(file IN LISTS files)
  if(file MATCHES "/node_modules/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "no SPDX-License-Identifier in the first lines of:\n  ${missing}")
endif()
