# SPDX-License-Identifier: MIT
# Compiles velmoro.rc with windres as the Windows build does, then reads the result back
# and checks that it holds the icon, the manifest and the version information.
# It works in a folder of its own.
include(${CMAKE_CURRENT_LIST_DIR}/../support/work_folder.cmake)
execute_process(
  COMMAND ${WINDRES} -DVELMORO_EMBED_MANIFEST -I ${SOURCE_DIR} -O coff
          -i ${SOURCE_DIR}/velmoro.rc -o ${WORK_DIR}/velmoro.res
  RESULT_VARIABLE compiled ERROR_VARIABLE errors)
if(NOT compiled EQUAL 0)
  fail("windres could not compile velmoro.rc: ${errors}")
endif()
execute_process(
  COMMAND ${WINDRES} -J coff -O rc -i ${WORK_DIR}/velmoro.res
  RESULT_VARIABLE listed OUTPUT_VARIABLE script ERROR_VARIABLE errors)
if(NOT listed EQUAL 0)
  fail("windres could not read the compiled resources back: ${errors}")
endif()
foreach(expected IN ITEMS
    "\"IDI_ICON1\" 14"
    "Type: 24"
    "name=\"\"Microsoft.Windows.Common-Controls\"\" version=\"\"6.0.0.0\"\""
    "FILEVERSION 1, 0, 0, 0"
    "PRODUCTVERSION 1, 0, 0, 0"
    "BLOCK \"041004E4\""
    "\"FileDescription\", \"Calcola il Codice Fiscale\""
    "VALUE \"Translation\", 0x410, 1252")
  string(FIND "${script}" "${expected}" at)
  if(at EQUAL -1)
    fail("the compiled resources lack ${expected}:\n${script}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
