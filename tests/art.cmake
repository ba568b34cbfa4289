# The editor's bitmaps, font and licence that the build writes into its resource folder.
foreach(t art_files_test art_frames_test)
  evenlane_add_test(${t} SOURCES ${t}.cpp art_image.cpp LIBS PkgConfig::CAIRO_FT RESOURCES)
endforeach()
target_compile_definitions(art_files_test PRIVATE EVENLANE_ARTGEN="$<TARGET_FILE:evenlane-artgen>"
                                                  EVENLANE_FONT="${EVENLANE_FONT_DIR}/Poppins-Medium.ttf")
