// The texts drawn into pictures, in the language being drawn: the Russian text of the code (the
// message id, as in the game) or its translation from that language's compiled catalogue.
#pragma once

#include <cairo.h>

#include <string>

#include "core/Language.h"  // N_
#include "core/MoCatalogue.h"

// The catalogue of the language drawn from now on; an empty one draws Russian.
void UseCatalogue(TCatalogue catalogue);
// Reads a compiled catalogue (.mo); throws when it is missing or damaged.
TCatalogue ReadCatalogueFile(const std::string& file);
// `msgid` in the language drawn (UTF-8); throws when a translation is drawn and its catalogue lacks
// it.
std::string T(const char* msgid);
// Fails the generation (throws) when `text` at `size` is wider than `maxWidth` pixels: a
// translation too long for its place in a picture.
void RequireFit(cairo_t* cr, const std::string& text, double size, double maxWidth, const char* place);
