# One line per test program (see ventage_test in CMakeLists.txt).
ventage_test(engine_core engine/core)
ventage_test(catalogue catalogue)
target_compile_definitions(catalogue_tests PRIVATE VENTAGE_CATALOGUE_TOOL="$<TARGET_FILE:ventage-catalogue>")
add_dependencies(catalogue_tests ventage-catalogue)
ventage_test(engine_platform engine/platform)
ventage_test(engine_input engine/input)
ventage_test(engine_ui engine/ui)
ventage_test(engine_physics2d engine/physics2d)
ventage_test(frame frame)
ventage_test(scene scene)
ventage_test(engine_audio engine/audio)
ventage_test(engine_render engine/render)
target_link_libraries(engine_render_tests PRIVATE PkgConfig::SDL2)  # makes test images with SDL_image
ventage_test(app app)
target_link_libraries(app_tests PRIVATE ventage_cli)
target_compile_definitions(app_tests PRIVATE VENTAGE_APP="$<TARGET_FILE:ventage>")
add_dependencies(app_tests ventage)
ventage_test(scenes scenes)
ventage_test(services services)
ventage_test(engine_backend engine/backend)
target_link_libraries(engine_backend_tests PRIVATE PkgConfig::SDL2)  # sends SDL events
ventage_test(display display)
ventage_test(audio audio)
ventage_test(engine_render3d engine/render3d)
ventage_test(keyboard keyboard)
ventage_test(mode3d mode3d)
ventage_test(fuzz_regressions fuzz_regressions)
target_link_libraries(fuzz_regressions_tests PRIVATE ventage_fuzz_targets)
target_compile_definitions(fuzz_regressions_tests PRIVATE VENTAGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
ventage_test(soak soak)
add_test(NAME soak_1000000_frames COMMAND soak_tests)  # the long run: ctest -L soak
set_tests_properties(soak_1000000_frames PROPERTIES LABELS soak
  ENVIRONMENT "VENTAGE_SOAK_FRAMES=1000000;VENTAGE_RESOURCES=${VENTAGE_RESOURCES_DIR};SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
ventage_test(reliability reliability)
target_link_libraries(reliability_tests PRIVATE PkgConfig::SQLITE)  # holds the event database locked
target_compile_definitions(reliability_tests PRIVATE VENTAGE_APP="$<TARGET_FILE:ventage>"
                           VENTAGE_RESOURCES_DIR="${VENTAGE_RESOURCES_DIR}")
add_dependencies(reliability_tests ventage)
