/*
 * Passes one shared Output by reference through seven generators, font first.
 */
#include "UiParts.h"

void GenerateUiArt(Output& out) {
  GenerateFont(out);
  GenerateMenuLabels(out);
  GenerateForms(out);
  GenerateHelpPages(out);
  GenerateScreens(out);
  GeneratePromo(out);
  GenerateLinks(out);
}
