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

// The pictures and the file with words of the language drawn, for its own folder.
void GenerateLanguageArt(Output& out) {
  GenerateMenuLabels(out);
  GenerateForms(out);
  GenerateHelpPages(out);
  GenerateScreens(out);
  GeneratePromoPictures(out);
  GenerateTellAFriend(out);
}
