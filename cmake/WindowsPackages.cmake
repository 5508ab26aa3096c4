# The portable zip (the game folder with the "portable" marker, in a folder of its own) and the
# NSIS installer, both from the finished Windows game folder.
get_filename_component(out ${ZIP} DIRECTORY)
set(stage ${out}/package/tumblewick-${VERSION})
file(REMOVE_RECURSE ${out}/package)
file(MAKE_DIRECTORY ${stage})
file(GLOB entries ${GAME_DIR}/*)
file(COPY ${entries} DESTINATION ${stage})
# What a run wrote into the build's own game folder is not shipped.
file(GLOB written ${stage}/data/*.dat.* ${stage}/*.log)
if(written)
  file(REMOVE ${written})
endif()
# The packages carry no debugging information (the build folder's executables keep it).
file(GLOB programs ${stage}/*.exe ${stage}/*.dll)
execute_process(COMMAND ${STRIP} --strip-debug ${programs} RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
  message(FATAL_ERROR "strip failed")
endif()
file(WRITE ${stage}/portable "This copy keeps the player's files in its own folder.\r\n")
file(REMOVE ${ZIP})
execute_process(COMMAND zip -q -r -X ${ZIP} tumblewick-${VERSION} WORKING_DIRECTORY ${out}/package
                RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "zip failed")
endif()

file(REMOVE ${stage}/portable)
# What the uninstaller removes: exactly the entries the installer puts into the program folder.
set(uninstall ${out}/package/uninstall.nsh)
file(WRITE ${uninstall} "")
file(GLOB shipped RELATIVE ${stage} ${stage}/*)
foreach(entry ${shipped})
  string(REPLACE "/" "\\" name ${entry})
  if(IS_DIRECTORY ${stage}/${entry})
    file(APPEND ${uninstall} "RMDir /r \"$INSTDIR\\${name}\"\n")
  else()
    file(APPEND ${uninstall} "Delete \"$INSTDIR\\${name}\"\n")
  endif()
endforeach()
execute_process(COMMAND makensis -V2 -DVERSION=${VERSION} -DGAME_DIR=${stage} -DOUTFILE=${SETUP} -DICON=${ICON}
                        -DUNINSTALL_LIST=${uninstall} ${NSI}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()
file(REMOVE_RECURSE ${out}/package)
