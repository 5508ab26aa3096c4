# The home page's screenshots: tumblewick-sim plays in a fresh copy of the game folder (it writes the
# game's files there) from fixed seeds, inputs and frames, so every build makes the same pictures.
# -DSIM=the simulator -DGAME=the game folder -DSUMS=the asset sums file -DWORK=a scratch folder
# -DOUT=the pages folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK} ${OUT})
# Only the generated files (listed in SUMS): never the player's files of a game played in the folder.
file(STRINGS ${SUMS} lines)
foreach(line IN LISTS lines)
  string(SUBSTRING "${line}" 66 -1 path)
  file(RELATIVE_PATH name ${GAME} ${path})
  if(NOT name MATCHES "^\\.\\./")
    get_filename_component(folder ${WORK}/${name} DIRECTORY)
    file(COPY ${path} DESTINATION ${folder})
  endif()
endforeach()

# The main menu once the intro is over; level 1 as the simulator's bot plays it, then its shots.
set(runs "--seed 3 --frames 450 --shot 450:${OUT}/menu.png"
         "--bot 7 --frames 1990 --shot 1400:${OUT}/play.png --shot 1990:${OUT}/action.png")
foreach(run ${runs})
  separate_arguments(arguments UNIX_COMMAND "${run}")
  execute_process(COMMAND ${SIM} ${arguments} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tumblewick-sim ${run}: ${output}")
  endif()
endforeach()
foreach(shot menu play action)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "no screenshot ${OUT}/${shot}.png")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
