# One call per test program, naming its files (see ventage_test in CMakeLists.txt).
ventage_test(engine_core engine/core
  engine_test.cpp routine_test.cpp)
ventage_test(catalogue catalogue
  catalogue_check_test.cpp catalogue_reader_test.cpp edata_test.cpp json_writer_test.cpp
  naming_convention_property_test.cpp note_naming_test.cpp resources_loader_test.cpp
  ventage_catalogue_test.cpp)
target_compile_definitions(catalogue_tests PRIVATE VENTAGE_CATALOGUE_TOOL="$<TARGET_FILE:ventage-catalogue>")
add_dependencies(catalogue_tests ventage-catalogue)
ventage_test(engine_platform engine/platform
  localization_test.cpp parallel_test.cpp resources_test.cpp settings_test.cpp)
ventage_test(engine_input engine/input
  input_test.cpp)
ventage_test(engine_ui engine/ui
  draw_list_test.cpp rect_transform_test.cpp text_fit_test.cpp widgets_test.cpp)
ventage_test(engine_physics2d engine/physics2d
  box_collider_2d_test.cpp)
ventage_test(frame frame
  functions_library_test.cpp scene_loader_test.cpp singleton_test.cpp)
ventage_test(scene scene
  input_controller_test.cpp long_press_button_test.cpp main_scene_controller_test.cpp
  scrolable_list_test.cpp)
ventage_test(engine_audio engine/audio
  audio_clip_test.cpp audio_source_test.cpp headless_audio_test.cpp headless_capture_test.cpp
  sdl_capture_test.cpp sdl_mixer_audio_test.cpp)
ventage_test(engine_render engine/render
  font_library_test.cpp renderer_test.cpp text_raster_test.cpp texture_test.cpp)
target_link_libraries(engine_render_tests PRIVATE PkgConfig::SDL2)  # makes test images with SDL_image
ventage_test(app app
  command_line_test.cpp script_runner_test.cpp)
target_link_libraries(app_tests PRIVATE ventage_cli)
target_compile_definitions(app_tests PRIVATE VENTAGE_APP="$<TARGET_FILE:ventage>")
add_dependencies(app_tests ventage)
ventage_test(scenes scenes
  accessibility_ui_test.cpp main_screen_test.cpp phrases_test.cpp startup_test.cpp
  whole_screen_test.cpp)
target_compile_definitions(scenes_tests PRIVATE VENTAGE_CHART_TOOL="$<TARGET_FILE:ventage-chart>")
add_dependencies(scenes_tests ventage-chart)  # the printed chart
ventage_test(services services
  ads_manager_test.cpp analytics_store_test.cpp analytics_test.cpp config_test.cpp
  house_ads_sdk_test.cpp packaged_pages_test.cpp rate_box_localization_test.cpp rate_box_test.cpp
  screenshot_test.cpp text_translator_test.cpp)
ventage_test(engine_backend engine/backend
  screen_fit_test.cpp sdl_platform_test.cpp)
target_link_libraries(engine_backend_tests PRIVATE PkgConfig::SDL2)  # sends SDL events
ventage_test(display display
  objects_aligner_test.cpp output_controller_test.cpp screen_layout_test.cpp written_pitch_test.cpp)
ventage_test(audio audio
  audio_controller_test.cpp clip_pitch_test.cpp clip_timbre_test.cpp)
ventage_test(engine_render3d engine/render3d
  animator_test.cpp mesh_pass_test.cpp mesh_test.cpp skinned_mesh_renderer_test.cpp
  sprite_renderer_test.cpp)
ventage_test(keyboard keyboard
  key_property_test.cpp keyboard_controller_test.cpp keyboard_follow_test.cpp
  keyboard_screen_test.cpp)
ventage_test(mode3d mode3d
  control_camera_test.cpp free_station_test.cpp hand_animator_manager_test.cpp hand_poses_test.cpp
  instrument_3d_test.cpp manager_3d_mode_test.cpp manager_3d_version_test.cpp touch_camera_test.cpp
  whistle_geometry_test.cpp)
ventage_test(fuzz_regressions fuzz_regressions
  fuzz_regressions_test.cpp)
target_link_libraries(fuzz_regressions_tests PRIVATE ventage_fuzz_targets)
target_compile_definitions(fuzz_regressions_tests PRIVATE VENTAGE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
ventage_test(soak soak
  main_screen_soak_test.cpp)
add_test(NAME soak_1000000_frames COMMAND soak_tests)  # the long run: ctest -L soak
set_tests_properties(soak_1000000_frames PROPERTIES LABELS soak
  ENVIRONMENT "VENTAGE_SOAK_FRAMES=1000000;VENTAGE_RESOURCES=${VENTAGE_RESOURCES_DIR};SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
ventage_test(reliability reliability
  hostile_links_test.cpp settings_kill_test.cpp startup_faults_test.cpp)
target_link_libraries(reliability_tests PRIVATE PkgConfig::SQLITE)  # holds the event database locked
target_compile_definitions(reliability_tests PRIVATE VENTAGE_APP="$<TARGET_FILE:ventage>"
                           VENTAGE_RESOURCES_DIR="${VENTAGE_RESOURCES_DIR}")
add_dependencies(reliability_tests ventage)
ventage_test(listen listen
  listen_controller_test.cpp listen_phrases_test.cpp note_judge_test.cpp pitch_tracker_test.cpp
  ventage_listen_test.cpp)
target_compile_definitions(listen_tests PRIVATE VENTAGE_LISTEN_TOOL="$<TARGET_FILE:ventage-listen>")
add_dependencies(listen_tests ventage-listen)
ventage_test(tunes tunes
  abc_reader_test.cpp tune_player_test.cpp tunes_screen_test.cpp ventage_abc_test.cpp)
target_compile_definitions(tunes_tests PRIVATE VENTAGE_ABC_TOOL="$<TARGET_FILE:ventage-abc>")
add_dependencies(tunes_tests ventage-abc)
ventage_test(ornaments ornaments
  ornament_player_test.cpp ornament_steps_test.cpp)
add_test(NAME phrase_files_and_pages COMMAND sh -c "python3 tools/phrases/check_phrases.py && python3 tools/pages/make_pages.py --check && python3 tools/ads/draw_banners.py --check" WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
ventage_test(accessibility accessibility
  fingering_description_test.cpp)
ventage_test(chart chart
  ventage_chart_test.cpp)
target_link_libraries(chart_tests PRIVATE ventage_chart)
target_compile_definitions(chart_tests PRIVATE VENTAGE_CHART_TOOL="$<TARGET_FILE:ventage-chart>")
add_dependencies(chart_tests ventage-chart)
ventage_test(install install
  install_test.cpp)
target_compile_definitions(install_tests PRIVATE VENTAGE_BUILD_DIR="${CMAKE_BINARY_DIR}" VENTAGE_CMAKE="${CMAKE_COMMAND}"
                           VENTAGE_CPACK="${CMAKE_CPACK_COMMAND}")
add_dependencies(install_tests ventage ventage-chart ventage-catalogue ventage_icons)
# The authoring tools' own Python tests (tools/<tool>/tests), one ctest test per tool.
foreach(tool pictures sounds)
  add_test(NAME tool_${tool}_python COMMAND python3 -m unittest discover -s tests -q
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/${tool})
endforeach()
