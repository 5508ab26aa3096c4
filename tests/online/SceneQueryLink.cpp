// The shell fixture's scene queries, linked into this test program too.
#include "shell/SceneQuery.cpp"  // NOLINT(bugprone-suspicious-include)
