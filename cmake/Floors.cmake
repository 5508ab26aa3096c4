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

# Floors built as one library (named after the first) and allowed to include each other: none now.
set(TW_FLOORS_TOGETHER)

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

# The library a floor is built into: the first of its group when it is built together with others.
function(tw_floor_group floor out)
  set(group ${floor})
  if(floor IN_LIST TW_FLOORS_TOGETHER)
    list(GET TW_FLOORS_TOGETHER 0 group)
  endif()
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# Every floor a floor may include: itself, its group, and all they stand on, directly or not.
function(tw_floor_visible floor out)
  set(todo ${floor})
  if(floor IN_LIST TW_FLOORS_TOGETHER)
    set(todo ${TW_FLOORS_TOGETHER})
  endif()
  set(seen)
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST seen)
      list(APPEND seen ${next})
      list(APPEND todo ${TW_FLOOR_ON_${next}})
      if(next IN_LIST TW_FLOORS_TOGETHER)
        list(APPEND todo ${TW_FLOORS_TOGETHER})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
