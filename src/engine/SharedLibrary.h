// A shared library opened at run time, for the optional parts of the game (the HTTP client, the sound
// mixer) whose libraries and their dependencies would otherwise all be loaded before the first frame.
// Nothing here unloads a library that resolved: the process keeps it to the end.
#pragma once

#include <string>
#include <vector>

class TSharedLibrary {
 public:
  TSharedLibrary() = default;
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;
  // Unloads the library unless Keep() was called.
  ~TSharedLibrary();

  // Opens the first of `names` that loads. False when none does, with each name and the loader's
  // reason for it in Error().
  bool Open(const std::vector<std::string>& names);

  // Sets `slot` to the library's function `name`; a missing one leaves it null and is named in Error().
  template <class F>
  void Resolve(F& slot, const char* name) {
    slot = reinterpret_cast<F>(Symbol(name));
  }

  // True when the library is open and every function asked for was found.
  bool Complete() const { return FHandle && FMissing.empty(); }
  // Why the library cannot be used (empty while it can).
  std::string Error() const;
  // The name the library was opened under.
  const std::string& Name() const { return FName; }
  // Keeps the library loaded after this object is gone (its functions stay in use).
  void Keep() { FKept = true; }

 private:
  void* Symbol(const char* name);

  void* FHandle = nullptr;
  bool FKept = false;
  std::string FName, FOpenError;
  std::vector<std::string> FMissing;
};
