# The program's layers, each a static library that links only the layers
# below it: shell > input > panel > backends > platform, with protocol/ (the
# wire contracts, headers only) beside the platform. The system is below them
# all: the host stand-in here (quellpad_system_api for its declarations; its
# objects, quellpad_host, are linked by each executable), the Windows
# libraries in the Windows build.
#
# quellpad_program_layers(SYSTEM_API target [SYSTEM target...]): defines quellpad_protocol,
# quellpad_platform, quellpad_backends, quellpad_panel, quellpad_input,
# quellpad_shell, the list QUELLPAD_LAYER_LIBRARIES (bottom to top) and
# quellpad_program, the whole program to link: the shell whole (it holds the
# application object, which nothing names) and the layers below as it needs
# them. With SYSTEM (what stands for the system at link time), each layer is
# also linked whole into an executable of its own with only the layers below
# and the system (quellpad_layer_link_<layer>): a call to a layer above fails
# that link, and so the build.
function(quellpad_program_layers)
  cmake_parse_arguments(ARG "" "SYSTEM_API" "SYSTEM" ${ARGN})
  add_library(quellpad_protocol INTERFACE)
  target_include_directories(quellpad_protocol INTERFACE ${CMAKE_SOURCE_DIR})

  file(GLOB platform_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/framework/*.cpp)
  list(FILTER platform_sources EXCLUDE REGEX ".*/platform/framework/win32_main\\.cpp$")
  add_library(quellpad_platform STATIC ${platform_sources})
  target_link_libraries(quellpad_platform PUBLIC quellpad_protocol ${ARG_SYSTEM_API})

  set(below quellpad_platform)
  set(layers quellpad_platform)
  foreach(layer backends panel input shell)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    add_library(quellpad_${layer} STATIC ${sources})
    target_link_libraries(quellpad_${layer} PUBLIC ${below})
    set(below quellpad_${layer})
    list(APPEND layers quellpad_${layer})
  endforeach()
  set(QUELLPAD_LAYER_LIBRARIES ${layers} PARENT_SCOPE)

  if(ARG_SYSTEM)
    foreach(layer ${layers})
      string(REPLACE "quellpad_" "" name ${layer})
      add_executable(quellpad_layer_link_${name} ${CMAKE_SOURCE_DIR}/tests/layers/layer_link_main.cpp)
      target_link_libraries(quellpad_layer_link_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>" ${ARG_SYSTEM})
    endforeach()
  endif()

  add_library(quellpad_program INTERFACE)
  target_link_libraries(quellpad_program INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quellpad_shell>")
endfunction()
