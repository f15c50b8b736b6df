# SPDX-License-Identifier: MIT
# Makes the Debian package with CPack in a work folder of its own, then
# checks its name, its files and its dependencies.
include(${CMAKE_CURRENT_LIST_DIR}/../support/work_folder.cmake)
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${WORK_DIR}
  RESULT_VARIABLE made OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT made EQUAL 0)
  fail("cpack failed:\n${output}")
endif()
execute_process(COMMAND ${DPKG} --print-architecture OUTPUT_VARIABLE arch
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK_DIR}/velmoro_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made_files ${WORK_DIR}/*.deb)
  fail("no ${deb}; made: ${made_files}")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${deb} OUTPUT_VARIABLE contents)
foreach(path IN ITEMS
    ./usr/bin/velmoro
    ./usr/bin/velmoro-cli
    ./usr/share/velmoro/comuni.db
    ./usr/share/velmoro/FONTI
    ./usr/share/velmoro/LICENSE
    ./usr/share/applications/velmoro.desktop
    ./usr/share/metainfo/it.velmoro.Velmoro.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/velmoro.svg
    ./usr/share/icons/hicolor/48x48/apps/velmoro.png
    ./usr/share/man/man1/velmoro.1.gz
    ./usr/share/man/man1/velmoro-cli.1.gz
    ./usr/share/bash-completion/completions/velmoro-cli
    ./usr/share/doc/velmoro/copyright
    ./usr/share/doc/velmoro/changelog.gz)
  string(FIND "${contents}" " ${path}\n" at)
  if(at EQUAL -1)
    fail("the package lacks ${path}:\n${contents}")
  endif()
endforeach()
# Owned by root, as dpkg installs them.
if(contents MATCHES "\n[-d][rwx-]+ [^r][^ ]*/|\n[-d][rwx-]+ root/[^r]")
  fail("files not owned by root:root:\n${contents}")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${deb} Package Version Depends
  OUTPUT_VARIABLE fields)
foreach(expected IN ITEMS
    "Package: velmoro\n"
    "Version: ${VERSION}\n"
    "qt6-qpa-plugins"
    "qt6-translations-l10n"
    "fonts-wine"
    "libqt6widgets6"
    "libsqlite3-0")
  string(FIND "${fields}" "${expected}" at)
  if(at EQUAL -1)
    fail("the package's fields lack ${expected}:\n${fields}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
