// A core header the others include: allowed from every floor.
#pragma once

#include <string>
