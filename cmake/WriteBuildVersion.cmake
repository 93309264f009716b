# Writes BuildVersion.h with the project version and the current git commit. Run at every
# build; configure_file leaves the header untouched when nothing changed, so nothing rebuilds.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short HEAD
                OUTPUT_VARIABLE TAVORIX_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0)
  set(TAVORIX_COMMIT "")
endif()
if(TAVORIX_COMMIT)
  set(TAVORIX_COMMIT_TEXT " (commit ${TAVORIX_COMMIT})")
else()
  set(TAVORIX_COMMIT_TEXT "")
endif()
configure_file("${SOURCE_DIR}/cmake/BuildVersion.h.in" "${OUTPUT}" @ONLY)
