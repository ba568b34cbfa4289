# The graphics layer, with a small test editor of its own.
foreach(t igraphics_structs_test igraphics_controls_test igraphics_draw_test igraphics_valueentry_test
          igraphics_delegate_test)
  evenlane_add_test(${t} SOURCES ${t}.cpp LIBS evenlane_iplug)
endforeach()
evenlane_add_test(igraphics_window_test SOURCES igraphics_window_test.cpp LIBS evenlane_iplug DISPLAY)

# A module that carries an image inside it, found through its module handle.
set(embedded_png ${CMAKE_CURRENT_BINARY_DIR}/embedded.png)
add_executable(igraphics_make_test_png igraphics_make_test_png.cpp)
target_link_libraries(igraphics_make_test_png PRIVATE evenlane_igraphics)
add_custom_command(OUTPUT ${embedded_png} COMMAND igraphics_make_test_png ${embedded_png} 24 36
                   DEPENDS igraphics_make_test_png)
add_library(igraphics_resource_module MODULE igraphics_resource_module.cpp ${embedded_png}
                                             $<TARGET_OBJECTS:evenlane_win32_loader>)
target_link_libraries(igraphics_resource_module PRIVATE evenlane_igraphics)
win32_embed_resources(igraphics_resource_module ${embedded_png})

evenlane_add_test(igraphics_resources_test SOURCES igraphics_resources_test.cpp LIBS evenlane_iplug ${CMAKE_DL_LIBS}
                  MODULES igraphics_resource_module)
target_compile_definitions(igraphics_resources_test PRIVATE EMBEDDED_PNG_PATH="${embedded_png}")
