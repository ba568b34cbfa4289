# Evenlane in a real VST3 host: Ardour 7, headless and with its editor on a virtual display
# (ardour_check.sh). Not in the sanitizer builds, whose module needs a sanitizer runtime that
# Ardour does not load.
if(EVENLANE_SANITIZE STREQUAL "")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ARDOUR_CHECK_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
  pkg_check_modules(ARDOUR_CHECK_X11 REQUIRED IMPORTED_TARGET x11 xcb cairo)
  add_executable(ardour_wav_tool ardour_wav_tool.cpp)
  target_link_libraries(ardour_wav_tool PRIVATE PkgConfig::ARDOUR_CHECK_SNDFILE)
  add_executable(ardour_window_tool ardour_window_tool.cpp)
  target_link_libraries(ardour_window_tool PRIVATE PkgConfig::ARDOUR_CHECK_X11)
  add_test(NAME ardour_check
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ardour_check.sh ${CMAKE_BINARY_DIR}/Evenlane.vst3
                   $<TARGET_FILE:evenlane-host> $<TARGET_FILE:ardour_wav_tool> ${CMAKE_CURRENT_SOURCE_DIR}/ardour_session.lua
                   $<TARGET_FILE:ardour_window_tool>)
  set_tests_properties(ardour_check PROPERTIES LABELS ardour TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
