// A header beside the floors, not in any of them.
#pragma once
