# Run by `cmake --install` after the programs are in <prefix>/lib/quillet (see CMakeLists.txt).
#
# Everything goes under $DESTDIR<prefix>: file(INSTALL) puts DESTDIR before an absolute destination
# itself, the other commands here are given it. No data is made: the programs make the user's data
# folder on their first start, and a data.db beside the programs (an earlier install's) is never
# touched.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(QUILLET_INSTALL_PROGRAM_DIR "${prefix}/${QUILLET_PROGRAM_DIR}")
# The entries name the prefix: written apart for each destination, so that two installs at once
# (a package being made while the build is installed elsewhere) never take each other's.
string(MD5 destination "${staged}")
set(generated "${QUILLET_GENERATED_DIR}/${destination}")

# Links in bin: /proc/self/exe names the program's real folder, where the tables lie.
set(linked quillet)
if(QUILLET_WITH_GUI)
  list(APPEND linked QuilletWatch QuilletBook)
endif()
file(MAKE_DIRECTORY "${staged}/bin")
foreach(program ${linked})
  file(CREATE_LINK "../${QUILLET_PROGRAM_DIR}/${program}" "${staged}/bin/${program}" SYMBOLIC)
  message(STATUS "Link: ${staged}/bin/${program}")
endforeach()

if(NOT QUILLET_WITH_GUI)
  return()
endif()
# systemd reads a user's own units in ~/.local/share/systemd/user and the system's in
# /usr/lib/systemd/user (and /usr/local/lib/...), where Debian's packages put them.
if(prefix MATCHES "^/usr(/local)?/?$")
  set(unit_dir "${prefix}/lib/systemd/user")
else()
  set(unit_dir "${prefix}/share/systemd/user")
endif()
foreach(entry quillet.desktop quillet-watch.service quillet-link.service)
  configure_file("${QUILLET_DESKTOP_SOURCE_DIR}/${entry}.in" "${generated}/${entry}" @ONLY)
endforeach()
file(INSTALL "${generated}/quillet.desktop" DESTINATION "${prefix}/share/applications"
     RENAME "${QUILLET_APP_ID}.desktop")
file(INSTALL "${generated}/quillet-watch.service" "${generated}/quillet-link.service" DESTINATION "${unit_dir}")

# An install of this user's from before the shared id named the menu entry and the icon otherwise:
# left in place, the menu would show the book twice.
if("$ENV{DESTDIR}" STREQUAL "")
  foreach(former "share/applications/quillet-book.desktop" "share/icons/hicolor/scalable/apps/quillet.svg")
    if(EXISTS "${prefix}/${former}")
      file(REMOVE "${prefix}/${former}")
      message(STATUS "Removed the former name: ${prefix}/${former}")
    endif()
  endforeach()
endif()
