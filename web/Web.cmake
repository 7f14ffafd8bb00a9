# The browser build of the game: fruitcascade.js, .wasm and .data (the content and the font,
# preloaded into the page's file system; the docs and the whole world map, which the game draws
# from its bands, stay out).
set(FC_WEB_FONT /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf CACHE FILEPATH
    "The font packed with the content")
# The whole map, kept for its authors: the game draws it from its bands.
set(FC_CONTENT_LEFT_OUT pictures/map/world_map.svg)
set_target_properties(fruitcascade PROPERTIES SUFFIX ".js")
target_link_options(fruitcascade PRIVATE
  -Oz
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -lidbfs.js
  --js-library=${CMAKE_SOURCE_DIR}/web/library.js
  --js-library=${CMAKE_SOURCE_DIR}/web/share.js
  --js-library=${CMAKE_SOURCE_DIR}/web/pictures.js
  --js-library=${CMAKE_SOURCE_DIR}/web/sound.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${FC_WEB_FONT}@/content/fonts/Comfortaa-Bold.ttf"
  "SHELL:--exclude-file *.md"
  "SHELL:--exclude-file */content/${FC_CONTENT_LEFT_OUT}")
set_property(TARGET fruitcascade APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js
                                                            ${CMAKE_SOURCE_DIR}/web/share.js
                                                            ${CMAKE_SOURCE_DIR}/web/pictures.js
                                                            ${CMAKE_SOURCE_DIR}/web/sound.js
                                                            ${FC_WEB_FONT})
# The browser test's probe (app/web) and the runtime helper it is called through: test builds only.
option(FC_WEB_PROBE "Build the browser test's probe into the page" OFF)
if(FC_WEB_PROBE)
  target_sources(fruitcascade PRIVATE ${CMAKE_SOURCE_DIR}/app/web/PageProbe.cpp)
  target_link_options(fruitcascade PRIVATE -sEXPORTED_RUNTIME_METHODS=ccall)
endif()
