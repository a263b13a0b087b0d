# What Windows and its users' tools (Explorer's Properties, Task Manager,
# virus scanners) read from a binary: a version resource, an application
# manifest in each program and the product's icon. Every shipped binary gets
# them through quellpad_windows_resources; the version is the project's
# (project() in the top CMakeLists.txt), the setup's as well.
#
#   quellpad_windows_resources(TARGET DESCRIPTION "what it is" [ICON] [PER_MONITOR_DPI])
#
# ICON adds skin/icon128.ico as icon 128 (IDR_MAINFRAME), which the panel's
# own res/quellpad.rc carries already. An executable gets the manifest
# (res/quellpad.manifest.in), a DLL only the version. PER_MONITOR_DPI says
# in the manifest that the program draws itself at every monitor's scale;
# without it Windows scales the program's windows as pictures.
set(QUELLPAD_COMPANY "Quellpad")
set(QUELLPAD_PRODUCT "Quellpad")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(QUELLPAD_MANIFEST_ARCH amd64)
else()
  set(QUELLPAD_MANIFEST_ARCH x86)
endif()

function(quellpad_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ICON;PER_MONITOR_DPI" "DESCRIPTION" "")
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "quellpad_windows_resources(${target}): DESCRIPTION missing")
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()

  # The values the templates use.
  set(RES_DESCRIPTION "${arg_DESCRIPTION}")
  if(arg_PER_MONITOR_DPI)
    set(RES_DPI_AWARE "true/pm")
    set(RES_DPI_AWARENESS "PerMonitorV2, PerMonitor")
  else()
    set(RES_DPI_AWARE "false")
    set(RES_DPI_AWARENESS "unaware")
  endif()
  set(RES_NAME "${output_name}")
  set(RES_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(RES_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  if(type STREQUAL "SHARED_LIBRARY")
    set(RES_FILE_NAME "${output_name}${CMAKE_SHARED_LIBRARY_SUFFIX}")
    set(RES_FILE_TYPE 2)   # VFT_DLL
  else()
    set(RES_FILE_NAME "${output_name}${CMAKE_EXECUTABLE_SUFFIX}")
    set(RES_FILE_TYPE 1)   # VFT_APP
  endif()

  set(dir ${CMAKE_BINARY_DIR}/resources/${target})
  set(extra "")
  set(depends "")
  if(type STREQUAL "EXECUTABLE")
    configure_file(${CMAKE_SOURCE_DIR}/res/quellpad.manifest.in ${dir}/${output_name}.manifest @ONLY)
    # 1 = CREATEPROCESS_MANIFEST_RESOURCE_ID, 24 = RT_MANIFEST.
    string(APPEND extra "1 24 \"${dir}/${output_name}.manifest\"\n")
    list(APPEND depends ${dir}/${output_name}.manifest)
  endif()
  if(arg_ICON)
    string(APPEND extra "LANGUAGE 0x04, 0x01\n128 ICON \"${CMAKE_SOURCE_DIR}/skin/icon128.ico\"\n")
    list(APPEND depends ${CMAKE_SOURCE_DIR}/skin/icon128.ico)
  endif()
  set(RES_EXTRA "${extra}")
  configure_file(${CMAKE_SOURCE_DIR}/res/version.rc.in ${dir}/${output_name}.rc @ONLY)
  set_source_files_properties(${dir}/${output_name}.rc PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${dir}/${output_name}.rc)
  set_property(GLOBAL APPEND PROPERTY QUELLPAD_RESOURCE_TARGETS ${target})
endfunction()

# After every shipped binary and the setup are made: their resources read
# back from the files (scripts/check-windows-resources.sh), as part of the
# build.
function(quellpad_check_windows_resources)
  get_property(targets GLOBAL PROPERTY QUELLPAD_RESOURCE_TARGETS)
  set(files)
  foreach(target ${targets})
    list(APPEND files $<TARGET_FILE:${target}>)
  endforeach()
  set(depends ${targets})
  if(TARGET setup)
    list(APPEND files ${CMAKE_BINARY_DIR}/quellpad-setup.exe)
    list(APPEND depends setup)
  endif()
  add_custom_target(check-resources ALL
    COMMAND ${CMAKE_COMMAND} -E env WINDRES=${CMAKE_RC_COMPILER}
            bash ${CMAKE_SOURCE_DIR}/scripts/check-windows-resources.sh ${PROJECT_VERSION} ${QUELLPAD_COMPANY} ${files}
    COMMENT "Checking the resources of the shipped binaries"
    VERBATIM)
  add_dependencies(check-resources ${depends})
endfunction()
