// The program in a folder of the shell: the menus and the core, from two folders down.
#include "../../core/Base.h"
#include "menus/Menu.h"
