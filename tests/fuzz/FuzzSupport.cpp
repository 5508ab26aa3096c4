#include "FuzzSupport.h"

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Globals.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace {

std::atomic<bool> Watching{false};
std::atomic<size_t> Largest{0};

void OnMalloc(const volatile void*, size_t size) {
  if (Watching.load(std::memory_order_relaxed) && size > Largest.load(std::memory_order_relaxed))
    Largest.store(size, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Every file of the built game's folder linked in, folder by folder, so that the scratch folder's
// own files can be written and removed without touching the build.
void LinkGameFiles(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    if (entry.is_directory()) {
      LinkGameFiles(entry.path(), to / entry.path().filename());
    } else {
      fs::create_symlink(entry.path(), to / entry.path().filename());
    }
  }
}

void RemoveFolder() {
  std::error_code error;
  fs::remove_all(Folder(), error);
}

// The game's own files are written by the targets; the built ones would make every input start
// from a different state.
void RemoveWrittenFiles() {
  for (const char* name : {"data/settings.dat", "data/records.dat", "data/records.dat.bak", "data/boss.dat",
                           "wdata/config.ini"}) {
    std::error_code error;
    fs::remove(fs::path(Folder()) / name, error);
  }
}

}  // namespace

void FuzzSetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* tmp = std::getenv("TMPDIR");
  fs::path base = tmp && *tmp ? tmp : "/tmp";
  Folder() = (base / ("tw_fuzz_" + std::to_string(::getpid()))).string();
  RemoveFolder();
  LinkGameFiles(TW_GAME_DIR, Folder());
  RemoveWrittenFiles();
  std::atexit(RemoveFolder);
  SetGameFolder(Folder());
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  // The engine lives for the whole run, as in the game.
  static HeadlessHost* host = new HeadlessHost();
  host->Open({});
  Camera = iCameraCreate(0, 0, 1, 1);
}

const std::string& FuzzFolder() {
  return Folder();
}

void FuzzWriteFile(const std::string& gameName, const uint8_t* data, size_t size) {
  std::ofstream out(ResolvePath(gameName), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!out) FuzzFail("cannot write the input file");
}

bool FuzzReadFile(const std::string& gameName, std::string& bytes) {
  std::ifstream in(ResolvePath(gameName), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void FuzzRemoveFile(const std::string& gameName) {
  std::error_code error;
  fs::remove(ResolvePath(gameName), error);
}

void FuzzFail(const char* property) {
  std::fprintf(stderr, "fuzz: property broken: %s\n", property);
  std::abort();
}

void FuzzWatchAllocations() {
  Largest = 0;
  Watching = true;
}

size_t FuzzLargestAllocation() {
  Watching = false;
  return Largest;
}

void FuzzCheckAllocations(size_t inputSize, size_t factor, size_t fixedBound) {
  const size_t largest = FuzzLargestAllocation();
  if (largest > factor * inputSize + fixedBound) {
    std::fprintf(stderr, "fuzz: an allocation of %zu bytes for an input of %zu bytes\n", largest, inputSize);
    FuzzFail("allocation within the bound");
  }
}

std::string FuzzParts::Next(bool last) {
  size_t length = FSize;
  if (!last) {
    if (FSize < 2) {
      FSize = 0;
      return {};
    }
    length = std::min<size_t>(size_t(FData[0] | FData[1] << 8), FSize - 2);
    FData += 2;
    FSize -= 2;
  }
  std::string part(reinterpret_cast<const char*>(FData), length);
  FData += length;
  FSize -= length;
  return part;
}
