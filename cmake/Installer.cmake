# quellpad-setup.exe: the setup of the programs this build made, from
# installer/quellpad.nsi with Debian's NSIS (makensis). The i686 build makes
# the shipped 32-bit setup, the x86_64 build its 64-bit twin. Included last,
# so every program the setup may carry is a target by now.
find_program(QUELLPAD_MAKENSIS makensis)
if(NOT QUELLPAD_MAKENSIS)
  message(WARNING "makensis (Debian package nsis) not found: no quellpad-setup.exe is made")
  return()
endif()

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(setup_arch amd64)
else()
  set(setup_arch x86)
endif()

# The script takes what the folder holds; the dependencies make sure it is
# fresh. Test-only programs of the build are never named here.
set(setup_inputs)
foreach(program quellpad quellpadctl quellpad-hotkey quellpad-display-service quellpad-color quellpad-power)
  if(TARGET ${program})
    list(APPEND setup_inputs ${program})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/quellpad-setup.exe
  COMMAND ${QUELLPAD_MAKENSIS} -V2 -DARCH=${setup_arch} -DSRCDIR=${CMAKE_BINARY_DIR}
          -DVERSION=${QUELLPAD_VERSION} -DCOMPANY=${QUELLPAD_COMPANY} -DOUTFILE=${CMAKE_BINARY_DIR}/quellpad-setup.exe
          ${CMAKE_SOURCE_DIR}/installer/quellpad.nsi
  DEPENDS ${setup_inputs} ${CMAKE_SOURCE_DIR}/installer/quellpad.nsi ${CMAKE_SOURCE_DIR}/skin/icon128.ico
  COMMENT "Making quellpad-setup.exe (${setup_arch})"
  VERBATIM)
add_custom_target(setup ALL DEPENDS ${CMAKE_BINARY_DIR}/quellpad-setup.exe)
