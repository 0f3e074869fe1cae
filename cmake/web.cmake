# The browser build (emcmake, from scripts/web): the libraries scripts/web built with emscripten
# under VENTAGE_WEB_PREFIX stand in for the system's pkg-config packages, under the same target
# names, so the engine, the application and the scenes build unchanged.
if(NOT VENTAGE_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs VENTAGE_WEB_PREFIX, the libraries scripts/web builds")
endif()
set(web_lib ${VENTAGE_WEB_PREFIX}/lib)
set(web_include ${VENTAGE_WEB_PREFIX}/include)

function(ventage_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

ventage_web_target(PkgConfig::SDL2
  INCLUDE ${web_include}/SDL2 ${web_include}
  LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2_image.a
       ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a)
ventage_web_target(PkgConfig::FONTCONFIG)  # fonts come with the page (engine/render/font_finder_web.cpp)
ventage_web_target(PkgConfig::VORBISFILE
  INCLUDE ${web_include}
  LIBS ${web_lib}/libvorbisfile.a ${web_lib}/libvorbis.a ${web_lib}/libogg.a)
ventage_web_target(PkgConfig::SQLITE INCLUDE ${web_include} LIBS ${web_lib}/libsqlite3.a)
ventage_web_target(PkgConfig::AUBIO INCLUDE ${web_include} LIBS ${web_lib}/libaubio.a)
ventage_web_target(nlohmann_json::nlohmann_json INCLUDE ${web_include})
ventage_web_target(glm::glm INCLUDE ${web_include})

# What emscripten's libc++ 13 lacks of C++20 (see the folder's headers).
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
# clang 14 takes std's coroutine names from there, and notes that they live in experimental.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM's JavaScript names its arguments $0, $1, …
add_compile_options(-Wno-dollar-in-identifier-extension)

# Exceptions are caught (documents that do not parse), so every object is built with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Inside the page the packaged resources are a folder of the preloaded data file.
set(VENTAGE_RESOURCES_DIR "/resources")

# ventage_web_page(TARGET): the program as build-web/ventage.js, .wasm and .data (the resources
# and the fonts, preloaded), with the page tools/web/shell.html as build-web/ventage.html.
# The fonts are FixedFontFinder::ShippedFonts (engine/render/font_finder.cpp), by file name.
set(VENTAGE_WEB_FONTS
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
  /usr/share/fonts/truetype/freefont/FreeSerif.ttf)
function(ventage_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/tools/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set(files "--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources")
  foreach(font ${VENTAGE_WEB_FONTS})
    get_filename_component(name ${font} NAME)
    string(APPEND files " --preload-file ${font}@/fonts/${name}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -lidbfs.js --pre-js ${web}/pre.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS"
    # SDL's audio calls back through emscripten's dynCall; the setting names a JS library symbol
    # ("$dynCall"), which a response file passes without the build tool's escaping of "$".
    @${web}/link.rsp
    "SHELL:${files}")
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/link.rsp ${resources} ${VENTAGE_WEB_FONTS})
  configure_file(${web}/shell.html ${CMAKE_BINARY_DIR}/ventage.html COPYONLY)
  # The packaged pages (help, lessons) open in a tab of their own, from the server: the
  # resources are served beside the program under the name the data file gives them.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/resources)
endfunction()
