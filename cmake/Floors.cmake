# The floors of src/, from the ground up, each as "floor" or "floor:what,it,stands,on". A floor is the
# folder src/FLOOR; it may include its own headers and those of every floor it stands on, directly or
# through another, and nothing else. The libraries (src/CMakeLists.txt: one per floor, whose include
# path holds only those floors) and the floor check (tests/CheckFloors.cmake) both read this table.
# The score protocol stands on nothing, so that the score server links it without the engine; hero and
# enemies are siblings: both stand on the level, neither sees the other, the game sees both.
set(TW_FLOORS
    engine
    platform:engine
    protocol
    core:platform,protocol
    level:core
    hero:level
    enemies:level
    game:hero,enemies
    menus:game
    online:menus
    promo:online
    shell:promo)

# TW_FLOOR_NAMES: the floors in order; TW_FLOOR_ON_<floor>: the floors it stands on directly.
set(TW_FLOOR_NAMES)
foreach(entry ${TW_FLOORS})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(APPEND TW_FLOOR_NAMES ${name})
  set(TW_FLOOR_ON_${name})
  list(LENGTH parts count)
  if(count GREATER 1)
    list(GET parts 1 below)
    string(REPLACE "," ";" below "${below}")
    set(TW_FLOOR_ON_${name} ${below})
  endif()
endforeach()

# Every floor a floor may include: itself and all it stands on, directly or not.
function(tw_floor_visible floor out)
  set(todo ${floor})
  set(seen)
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${TW_FLOOR_ON_${next}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
