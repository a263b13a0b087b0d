# What Windows and its users' tools (Explorer's Properties, Task Manager,
# virus scanners) read from a binary: a version resource, an application
# manifest in each program and the product's icon. Every shipped binary gets
# them through quellpad_windows_resources; the version is the project's
# (project() in the top CMakeLists.txt) with the build number as its fourth
# field, the setup's as well.
#
#   quellpad_windows_resources(TARGET DESCRIPTION "what it is" [ICON])
#
# ICON adds skin/icon128.ico as icon 128 (IDR_MAINFRAME), which the panel's
# own res/quellpad.rc carries already. An executable gets the manifest
# (res/quellpad.manifest.in), a DLL only the version.
set(QUELLPAD_COMPANY "Quellpad")
set(QUELLPAD_PRODUCT "Quellpad")

# The build number, the version's fourth field, so that inventories and the
# setup tell two builds apart: 0 in a release (-DQUELLPAD_RELEASE=ON), else
# the number of commits up to the one built, which grows along the history;
# -DQUELLPAD_BUILD_NUMBER=N sets it outright. A commit configures again.
option(QUELLPAD_RELEASE "A release build: the version's fourth field is 0" OFF)
set(QUELLPAD_BUILD_NUMBER "" CACHE STRING "The version's fourth field (empty: from QUELLPAD_RELEASE and git)")
set(build_number "${QUELLPAD_BUILD_NUMBER}")
if(build_number STREQUAL "" AND QUELLPAD_RELEASE)
  set(build_number 0)
elseif(build_number STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE build_number
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_result ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE git_dir
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
  if(NOT GIT_FOUND OR NOT git_result EQUAL 0 OR NOT build_number MATCHES "^[0-9]+$")
    message(WARNING "No commit count (not a git checkout?): build number 0, as a release")
    set(build_number 0)
  endif()
endif()
if(NOT build_number MATCHES "^[0-9]+$" OR build_number GREATER 65535)
  message(FATAL_ERROR "QUELLPAD_BUILD_NUMBER '${build_number}' is not a number from 0 to 65535")
endif()
set(QUELLPAD_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${build_number}")
message(STATUS "Quellpad version ${QUELLPAD_VERSION}")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(QUELLPAD_MANIFEST_ARCH amd64)
else()
  set(QUELLPAD_MANIFEST_ARCH x86)
endif()

function(quellpad_windows_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ICON" "DESCRIPTION" "")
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
  set(RES_NAME "${output_name}")
  string(REPLACE "." "," RES_VERSION_COMMAS "${QUELLPAD_VERSION}")
  set(RES_VERSION_DOTS "${QUELLPAD_VERSION}")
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
            bash ${CMAKE_SOURCE_DIR}/scripts/check-windows-resources.sh ${QUELLPAD_VERSION} ${QUELLPAD_COMPANY} ${files}
    COMMENT "Checking the resources of the shipped binaries"
    VERBATIM)
  add_dependencies(check-resources ${depends})
endfunction()
