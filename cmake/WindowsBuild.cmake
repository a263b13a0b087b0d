# The Windows executables: quellpad.exe, the tools of tools/win and the
# companions of companions/.
# Included from the top CMakeLists.txt when a MinGW toolchain file is in use.
enable_language(RC)

set(QUELLPAD_FREEIMAGE_DIR "${CMAKE_SOURCE_DIR}/build-win/freeimage/${CMAKE_SYSTEM_PROCESSOR}" CACHE PATH
    "FreeImage for this architecture, from scripts/build-freeimage-windows.sh")
if(NOT EXISTS ${QUELLPAD_FREEIMAGE_DIR}/lib/libfreeimage.a)
  message(FATAL_ERROR "No FreeImage in ${QUELLPAD_FREEIMAGE_DIR}: run scripts/build-freeimage-windows.sh (make win does)")
endif()
add_library(freeimage_static INTERFACE)
target_include_directories(freeimage_static INTERFACE ${QUELLPAD_FREEIMAGE_DIR}/include)
# Linked into the program, not loaded from a DLL; the header needs to know.
target_compile_definitions(freeimage_static INTERFACE FREEIMAGE_LIB)
target_link_libraries(freeimage_static INTERFACE
  ${QUELLPAD_FREEIMAGE_DIR}/lib/libfreeimage.a ${QUELLPAD_FREEIMAGE_DIR}/lib/libpng16.a z)

# Everything is linked statically, the C++ run-time included, so the programs
# need nothing beside the system's own DLLs.
add_link_options(-static)
# XP is the oldest system served: newer functions are looked up at run time.
add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501)

# All executables side by side, as they are shipped.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The resource script names its files relative to the source tree.
set(SKIN_FILES_FOR_RC ${CMAKE_SOURCE_DIR}/skin/icon128.ico)
file(GLOB SKIN_PNGS_FOR_RC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/[0-9]*.png ${CMAKE_SOURCE_DIR}/skin/dpi*/[0-9]*.png)
set_source_files_properties(${CMAKE_SOURCE_DIR}/res/quellpad.rc PROPERTIES
  OBJECT_DEPENDS "${SKIN_PNGS_FOR_RC};${SKIN_FILES_FOR_RC};${CMAKE_SOURCE_DIR}/res/resource_ids.h;${CMAKE_SOURCE_DIR}/res/strings.inc")

# The program, layer by layer, as on the host (cmake/ProgramLayers.cmake).
include(${CMAKE_SOURCE_DIR}/cmake/ProgramLayers.cmake)
add_library(quellpad_windows_system INTERFACE)
target_link_libraries(quellpad_windows_system INTERFACE freeimage_static
  user32 gdi32 msimg32 winmm ole32 oleaut32 oleacc advapi32 wtsapi32 uuid)
quellpad_program_layers(SYSTEM_API quellpad_windows_system)

add_executable(quellpad WIN32
  ${CMAKE_SOURCE_DIR}/platform/framework/win32_main.cpp
  ${CMAKE_SOURCE_DIR}/res/quellpad.rc)
# Its icon is in res/quellpad.rc.
include(${CMAKE_SOURCE_DIR}/cmake/WindowsResources.cmake)
quellpad_windows_resources(quellpad DESCRIPTION "Quellpad quick settings panel" PER_MONITOR_DPI)
target_include_directories(quellpad PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quellpad PRIVATE quellpad_program)

add_subdirectory(tools/win)
# The portable scenarios run on the 64-bit program, which wine64 runs here.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  include(${CMAKE_SOURCE_DIR}/cmake/WineScenarios.cmake)
endif()
add_subdirectory(companions)
# Last: the setup carries what the lines above made.
include(${CMAKE_SOURCE_DIR}/cmake/Installer.cmake)
quellpad_check_windows_resources()
