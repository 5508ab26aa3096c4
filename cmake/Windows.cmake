# The Windows build: the game (a GUI program), the simulator (a console program), their DLLs and the
# game folder, then the portable zip and the NSIS installer (target "packages"). TW_HOST_GAME_DIR is
# a Linux build's game folder whose generated data is copied in.
find_package(Threads REQUIRED)
# The programs have their own main(): no SDL2main, no renaming of main, and the GUI subsystem only
# for the game (below).
foreach(property INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS)
  get_target_property(values PkgConfig::SDL2 ${property})
  if(values)
    list(FILTER values EXCLUDE REGEX "SDL2main|^-mwindows$|^-Dmain=SDL_main$")
    set_target_properties(PkgConfig::SDL2 PROPERTIES ${property} "${values}")
  endif()
endforeach()

# Wide-character system calls; no min/max macros; Windows 10 calls.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0A00)

set(TW_GAME_DIR ${CMAKE_BINARY_DIR}/game)
file(MAKE_DIRECTORY ${TW_GAME_DIR})
set(TW_HOST_GAME_DIR "" CACHE PATH "A Linux build's game folder, whose data is copied in")
set(TW_HOST_ICON_DIR "" CACHE PATH "A Linux build's icon folder (hicolor/SIZE/apps/tumblewick.png)")
add_custom_target(assets ALL
                  COMMAND ${CMAKE_COMMAND} -DFROM=${TW_HOST_GAME_DIR} -DTO=${TW_GAME_DIR}
                          -DDEPS=${TW_WINDOWS_DEPS} -P ${PROJECT_SOURCE_DIR}/cmake/WindowsGameFolder.cmake
                  VERBATIM)

# The spaceman icon, the version information and the manifest, in both executables.
set(TW_ICON ${CMAKE_BINARY_DIR}/tumblewick.ico)
add_custom_command(OUTPUT ${TW_ICON}
                   COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/windows/make-ico.py ${TW_HOST_ICON_DIR} ${TW_ICON}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/windows/make-ico.py VERBATIM)
add_custom_target(tw_icon DEPENDS ${TW_ICON})
configure_file(${PROJECT_SOURCE_DIR}/tools/windows/tumblewick.rc.in ${CMAKE_BINARY_DIR}/tumblewick.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/tools/windows/tumblewick.manifest ${CMAKE_BINARY_DIR}/tumblewick.manifest
               COPYONLY)
set(TW_WINDOWS_RESOURCES ${CMAKE_BINARY_DIR}/tumblewick.rc)
set_source_files_properties(${TW_WINDOWS_RESOURCES} PROPERTIES OBJECT_DEPENDS
                            "${TW_ICON};${CMAKE_BINARY_DIR}/tumblewick.manifest")

add_subdirectory(src)
add_subdirectory(tools/sim)
target_sources(tumblewick PRIVATE ${TW_WINDOWS_RESOURCES})
target_sources(tumblewick-sim PRIVATE ${TW_WINDOWS_RESOURCES})
add_dependencies(tumblewick tw_icon)
add_dependencies(tumblewick-sim tw_icon)
# The game has no console window; the simulator writes its trace to one.
set_target_properties(tumblewick PROPERTIES WIN32_EXECUTABLE ON)
target_compile_definitions(tumblewick-sim PRIVATE TW_VERSION="${PROJECT_VERSION}")

# The portable zip and the installer, from the finished game folder.
set(TW_ZIP ${CMAKE_BINARY_DIR}/tumblewick-${PROJECT_VERSION}-win64.zip)
set(TW_SETUP ${CMAKE_BINARY_DIR}/tumblewick-${PROJECT_VERSION}-setup.exe)
add_custom_target(packages
                  COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${TW_GAME_DIR} -DZIP=${TW_ZIP} -DSETUP=${TW_SETUP}
                          -DVERSION=${PROJECT_VERSION} -DICON=${TW_ICON} -DSTRIP=${CMAKE_STRIP}
                          -DNSI=${PROJECT_SOURCE_DIR}/tools/windows/installer.nsi
                          -P ${PROJECT_SOURCE_DIR}/cmake/WindowsPackages.cmake
                  DEPENDS tumblewick tumblewick-sim assets VERBATIM)
