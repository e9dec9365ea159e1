# Run by `cmake --install` after the programs are in <prefix>/lib/quillet (see CMakeLists.txt).
#
# data.db and the phone store are made when missing and never touched when present: they hold the
# user's expenses and messages. With DESTDIR (a package being built) nothing of the user's is made.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(QUILLET_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_PREFIX}/${QUILLET_PROGRAM_DIR}")
set(generated "${QUILLET_GENERATED_DIR}")

# Links in bin: /proc/self/exe names the program's real folder, where data.db lies.
set(linked quillet)
if(QUILLET_WITH_GUI)
  list(APPEND linked QuilletWatch QuilletBook)
endif()
file(MAKE_DIRECTORY "${prefix}/bin")
foreach(program ${linked})
  file(CREATE_LINK "../${QUILLET_PROGRAM_DIR}/${program}" "${prefix}/bin/${program}" SYMBOLIC)
  message(STATUS "Link: ${prefix}/bin/${program}")
endforeach()

if(QUILLET_WITH_GUI)
  foreach(entry quillet-book.desktop quillet-watch.service quillet-link.service)
    configure_file("${QUILLET_DESKTOP_SOURCE_DIR}/${entry}.in" "${generated}/${entry}" @ONLY)
  endforeach()
  file(INSTALL "${generated}/quillet-book.desktop" DESTINATION "${prefix}/share/applications")
  file(INSTALL "${QUILLET_DESKTOP_SOURCE_DIR}/quillet.svg" DESTINATION "${prefix}/share/icons/hicolor/scalable/apps")
  file(INSTALL "${generated}/quillet-watch.service" "${generated}/quillet-link.service"
       DESTINATION "${prefix}/share/systemd/user")
endif()

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(tool "${QUILLET_INSTALL_PROGRAM_DIR}/quillet")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DQUILLET_TOOL=${tool}" "-DDATABASE=${QUILLET_INSTALL_PROGRAM_DIR}/data.db"
                        -P "${QUILLET_DATABASE_SCRIPT}"
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not make ${QUILLET_INSTALL_PROGRAM_DIR}/data.db")
endif()
set(store "${QUILLET_INSTALL_PROGRAM_DIR}/My Storage/MMS/mms.edb")
if(NOT EXISTS "${store}")
  execute_process(COMMAND "${tool}" phone create "${store}" RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "could not make ${store}")
  endif()
endif()
message(STATUS "Data: ${QUILLET_INSTALL_PROGRAM_DIR}/data.db and ${store} (kept when present)")
