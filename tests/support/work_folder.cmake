# SPDX-License-Identifier: MIT
# A script's own work folder for one run, under the WORK_DIR it was given,
# and fail(), which removes the folder before it stops the script: two runs
# in one build folder never meet, and nothing is left behind.
string(RANDOM LENGTH 12 run)
string(TIMESTAMP started "%Y%m%d%H%M%S")
set(WORK_DIR ${WORK_DIR}/run-${started}-${run})
file(MAKE_DIRECTORY ${WORK_DIR})
function(fail text)
  file(REMOVE_RECURSE ${WORK_DIR})
  message(FATAL_ERROR "${text}")
endfunction()
