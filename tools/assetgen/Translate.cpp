/*
 * Looks up picture texts in one catalogue shared by the whole program and checks that they fit. It
 * starts empty, so T returns the message id itself until UseCatalogue replaces it.
 * ReadCatalogueFile only returns what it parsed; the result takes effect once handed to
 * UseCatalogue.
 */
#include "Translate.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ui/Style.h"

namespace {

TCatalogue& Catalogue() {
  static TCatalogue catalogue;
  return catalogue;
}

}  // namespace

void UseCatalogue(TCatalogue catalogue) {
  Catalogue() = std::move(catalogue);
}

TCatalogue ReadCatalogueFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TCatalogue catalogue;
  std::string error;
  if (!ReadMoCatalogue(bytes, catalogue, error)) throw std::runtime_error(file + ": " + error);
  return catalogue;
}

std::string T(const char* msgid) {
  const TCatalogue& catalogue = Catalogue();
  auto found = catalogue.find(msgid);
  if (found != catalogue.end()) return found->second;
  // Only an empty catalogue falls back to the id; in a filled one a missing entry throws.
  if (!catalogue.empty())
    throw std::runtime_error(std::string("no translation of \"") + msgid + "\" in the catalogue");
  return msgid;
}

void RequireFit(cairo_t* cr, const std::string& text, double size, double maxWidth, const char* place) {
  const double width = TextWidth(cr, text, size);
  // A width equal to maxWidth passes.
  if (width > maxWidth)
    throw std::runtime_error(std::string(place) + ": \"" + text + "\" does not fit (" +
                             std::to_string(int(width)) + " pixels wide, room for " +
                             std::to_string(int(maxWidth)) + ")");
}
