# cmake -DNM=<nm> -DPROGRAM=<executable> "-DFUNCTIONS=<name;...>" -P CheckExports.cmake
# Fails unless the program exports every function of the message-store module by name.
if(NOT FUNCTIONS)
  message(FATAL_ERROR "no function names given (-DFUNCTIONS)")
endif()
execute_process(COMMAND ${NM} -D --defined-only ${PROGRAM}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm -D --defined-only ${PROGRAM} failed: ${errors}")
endif()
set(missing "")
foreach(function ${FUNCTIONS})
  # One line per symbol: value, type, name. A function is a defined text symbol (T).
  if(NOT symbols MATCHES "(^|\n)[0-9a-f]+ T ${function}(\n|$)")
    list(APPEND missing ${function})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PROGRAM} does not export: ${missing}")
endif()
message(STATUS "${PROGRAM} exports all message-store functions: ${FUNCTIONS}")
