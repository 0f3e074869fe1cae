# One line per test program (see ventage_test in CMakeLists.txt).
ventage_test(engine_core engine/core)
ventage_test(engine_platform engine/platform)
ventage_test(engine_input engine/input)
