/* Maximises the top-level window titled "Tumblewick" as its caption button would (a window
   manager's maximise does not always reach a Wine window). Exit status 1 when there is none. */
#include <windows.h>

int main(void) {
  HWND window = FindWindowW(NULL, L"Tumblewick");
  if (!window) return 1;
  ShowWindow(window, SW_MAXIMIZE);
  return 0;
}
