# The demo data set: mkdemo draws and converts it and packs the four archives into game/, the
# game's working folder (scripts/play runs the program there). Re-run when mkdemo or data/demo changes.
if(TARGET mkdemo AND NOT VORTAN_FUZZ)
  file(GLOB_RECURSE demo_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/demo/*)
  set(game_dir ${CMAKE_BINARY_DIR}/game)
  set(demo_archives ${game_dir}/Graph.nsr ${game_dir}/Graph2.nsr ${game_dir}/Sound.nsr ${game_dir}/Text.nsr)
  add_custom_command(
    OUTPUT ${demo_archives}
    COMMAND mkdemo ${game_dir} --data ${CMAKE_SOURCE_DIR}/data/demo
    DEPENDS mkdemo nsrpack ${demo_sources}
    COMMENT "Generating the demo data in game/"
    VERBATIM)
  add_custom_target(demo_data ALL DEPENDS ${demo_archives})
endif()
