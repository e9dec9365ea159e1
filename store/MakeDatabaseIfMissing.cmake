# cmake -DQUILLET_TOOL=... -DDATABASE=... -P MakeDatabaseIfMissing.cmake
# Makes DATABASE with `quillet db init` unless a file is already there.
if(EXISTS "${DATABASE}")
  return()
endif()
execute_process(COMMAND "${QUILLET_TOOL}" db init "${DATABASE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not make ${DATABASE}")
endif()
