// The X server's time stamp of every key press, handed to a PresentLog as SDL reads the event.
#pragma once

#include "PresentLog.h"

void WatchKeyStamps(PresentLog& log);
