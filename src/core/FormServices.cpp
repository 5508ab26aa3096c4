/*
 * The newest constructed object is what Form returns; destroying an older one changes nothing.
 */
#include "core/FormServices.h"

namespace {

TFormServices* Current = nullptr;

}  // namespace

TFormServices::TFormServices() {
  Current = this;
}

TFormServices::~TFormServices() {
  if (Current == this) Current = nullptr;
}

TFormServices* Form() {
  return Current;
}
