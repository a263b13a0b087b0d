# Every portable scenario of tests/scenarios (its first line `portable`) as
# a test of the Windows build: the real x86_64 program under Wine, played by
# wine-test/wine-runner.exe. The host build runs the same files in the
# simulated notebook (scenario.NAME); both must pass. One Wine world (an X
# server and a prefix) serves them all as a fixture, so `ctest -R
# wine.scenario.NAME` runs one alone with its world made and ended around it.
enable_testing()
set(QUELLPAD_WINE_WORLD ${CMAKE_BINARY_DIR}/wine-world)
add_test(NAME wine.world.setup COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-world.sh setup ${QUELLPAD_WINE_WORLD})
add_test(NAME wine.world.cleanup COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-world.sh cleanup ${QUELLPAD_WINE_WORLD})
set_tests_properties(wine.world.setup PROPERTIES FIXTURES_SETUP wine_world TIMEOUT 180 SKIP_RETURN_CODE 77 LABELS wine-scenario)
set_tests_properties(wine.world.cleanup PROPERTIES FIXTURES_CLEANUP wine_world TIMEOUT 60 LABELS wine-scenario)

file(GLOB QUELLPAD_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.qps)
foreach(scenario ${QUELLPAD_SCENARIOS})
  file(STRINGS ${scenario} lines)
  set(portable OFF)
  foreach(line ${lines})
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line STREQUAL "portable")
      set(portable ON)
    endif()
    break()
  endforeach()
  if(portable)
    get_filename_component(name ${scenario} NAME_WE)
    add_test(NAME wine.scenario.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-scenario.sh ${QUELLPAD_WINE_WORLD} ${CMAKE_BINARY_DIR} ${scenario})
    # One panel at a time: the program is single-instance in the prefix.
    set_tests_properties(wine.scenario.${name} PROPERTIES FIXTURES_REQUIRED wine_world RESOURCE_LOCK wine_world
                         TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS wine-scenario)
  endif()
endforeach()
