# Locates the installed dependencies; each failure names the Debian package that provides it.
# scripts/setup.sh installs all of them.

function(zorvane_require var package what)
  if(NOT ${var})
    message(FATAL_ERROR "${what} not found: install the Debian package '${package}' (scripts/setup.sh does)")
  endif()
endfunction()

find_package(TCL QUIET)
zorvane_require(TCL_INCLUDE_PATH tcl8.6-dev "Tcl headers")
zorvane_require(TCL_LIBRARY tcl8.6-dev "Tcl library")
zorvane_require(TK_INCLUDE_PATH tk8.6-dev "Tk headers")
zorvane_require(TK_LIBRARY tk8.6-dev "Tk library")

find_path(PVM_INCLUDE_DIR pvm3.h)
find_library(PVM_LIBRARY pvm3)
zorvane_require(PVM_INCLUDE_DIR pvm-dev "PVM header pvm3.h")
zorvane_require(PVM_LIBRARY pvm-dev "PVM library libpvm3")
find_program(PVMD_EXECUTABLE pvmd PATHS /usr/lib/pvm3/lib)
zorvane_require(PVMD_EXECUTABLE pvm "PVM daemon pvmd")

find_path(BLT_INCLUDE_DIR blt.h)
find_library(BLT_LIBRARY NAMES BLT.2.5 BLT)
zorvane_require(BLT_INCLUDE_DIR blt-dev "BLT header blt.h")
zorvane_require(BLT_LIBRARY blt-dev "BLT library libBLT")

find_package(X11 QUIET)
zorvane_require(X11_FOUND libx11-dev "X11 library")

add_library(deps_pvm INTERFACE)
target_include_directories(deps_pvm SYSTEM INTERFACE ${PVM_INCLUDE_DIR})
target_link_libraries(deps_pvm INTERFACE ${PVM_LIBRARY})

add_library(deps_tk INTERFACE)
target_include_directories(deps_tk SYSTEM INTERFACE ${TCL_INCLUDE_PATH} ${TK_INCLUDE_PATH} ${BLT_INCLUDE_DIR})
target_link_libraries(deps_tk INTERFACE ${BLT_LIBRARY} ${TK_LIBRARY} ${TCL_LIBRARY} X11::X11)

if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
  find_package(GTest QUIET)
  zorvane_require(GTest_FOUND libgtest-dev "GoogleTest")
  find_program(XVFB_EXECUTABLE Xvfb)
  zorvane_require(XVFB_EXECUTABLE xvfb "Xvfb")
endif()
