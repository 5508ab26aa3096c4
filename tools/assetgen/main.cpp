// assetgen GAMEFOLDER [--icons DIR] [--list FILE] [--contact-sheet FILE.png] [--languages xx,yy]:
// writes every picture, pack, sound, tune, the font, the model and the particle texture the game
// reads. The same bytes on every run. The pictures with words are drawn in Russian into the game
// folder and, for each of --languages, from its catalogue GAMEFOLDER/lang/xx/tumblewick.mo (which
// msgfmt wrote) into GAMEFOLDER/lang/xx. --icons also writes the desktop icons under DIR; --list writes the
// path of every file written, one a line, so that the build can tell when one goes missing or changes;
// --contact-sheet renders every picture of the game folder into one labelled PNG for review.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Output.h"
#include "Translate.h"

namespace {

struct Options {
  std::string gameFolder, iconFolder, listFile, contactSheet;
  std::vector<std::string> languages;
};

std::vector<std::string> SplitCommas(const std::string& list) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (end > start) parts.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool Parse(int argc, char** argv, Options& options) {
  if (argc < 2 || argv[1][0] == '-') return false;
  options.gameFolder = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string value = argv[i + 1];
    if (std::strcmp(argv[i], "--icons") == 0) {
      options.iconFolder = value;
    } else if (std::strcmp(argv[i], "--list") == 0) {
      options.listFile = value;
    } else if (std::strcmp(argv[i], "--contact-sheet") == 0) {
      options.contactSheet = value;
    } else if (std::strcmp(argv[i], "--languages") == 0) {
      options.languages = SplitCommas(value);
    } else {
      return false;
    }
  }
  return true;
}

void WriteList(const std::string& file, const std::vector<const Output*>& outputs) {
  std::ofstream list(file, std::ios::trunc);
  for (const Output* out : outputs) {
    for (const std::string& name : out->Written()) list << out->Folder() << '/' << name << '\n';
  }
  if (!list) throw std::runtime_error("cannot write " + file);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: assetgen GAMEFOLDER [--icons DIR] [--list FILE] [--contact-sheet FILE.png]"
                 " [--languages xx,yy]\n");
    return 2;
  }
  try {
    Output out(options.gameFolder);
    GenerateGameArt(out);
    GenerateUiArt(out);
    GenerateAudio(out);
    std::vector<const Output*> outputs{&out};
    std::vector<std::unique_ptr<Output>> languages;
    for (const std::string& code : options.languages) {
      const std::string folder = options.gameFolder + "/lang/" + code;
      UseCatalogue(ReadCatalogueFile(folder + "/tumblewick.mo"));
      languages.push_back(std::make_unique<Output>(folder));
      GenerateLanguageArt(*languages.back());
      outputs.push_back(languages.back().get());
    }
    UseCatalogue({});
    Output icons(options.iconFolder);
    if (!options.iconFolder.empty()) {
      GenerateDesktopIcons(icons);
      outputs.push_back(&icons);
    }
    if (!options.listFile.empty()) WriteList(options.listFile, outputs);
    if (!options.contactSheet.empty()) WriteContactSheet(out, options.contactSheet);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
