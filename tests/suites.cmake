# One line per test program (see ventage_test in CMakeLists.txt).
ventage_test(engine_core engine/core)
ventage_test(catalogue catalogue)
target_compile_definitions(catalogue_tests PRIVATE VENTAGE_CATALOGUE_TOOL="$<TARGET_FILE:ventage-catalogue>")
add_dependencies(catalogue_tests ventage-catalogue)
ventage_test(engine_platform engine/platform)
ventage_test(engine_input engine/input)
ventage_test(engine_ui engine/ui)
ventage_test(engine_physics2d engine/physics2d)
