#include "FuzzSupport.h"

#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "core/GameState.h"
#include "core/Globals.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/Paths.h"
#include "game/Game.h"
#include "shell/App.h"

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
void RemoveWrittenFiles(const fs::path& game) {
  for (const char* name :
       {"data/settings.dat", "data/records.dat", "data/records.dat.bak", "data/boss.dat", "wdata/config.ini",
        "data/game.dat", "data/hero.dat", "data/platforms.dat", "data/bonuses.dat", "data/enemies.dat"}) {
    std::error_code error;
    fs::remove(game / name, error);
  }
}

}  // namespace

namespace {

// The scratch folder is laid out as an installed game: the game folder at share/tumblewick, the
// player's files apart in $XDG_DATA_HOME/tumblewick. Their folder then holds only what the targets
// write, so that looking a name up in it stays quick.
void SetUpFolder() {
  const char* tmp = std::getenv("TMPDIR");
  fs::path base = tmp && *tmp ? tmp : "/tmp";
  Folder() = (base / ("tw_fuzz_" + std::to_string(::getpid()))).string();
  RemoveFolder();
  const fs::path game = fs::path(Folder()) / "share" / "tumblewick";
  LinkGameFiles(TW_GAME_DIR, game);
  RemoveWrittenFiles(game);
  std::atexit(RemoveFolder);
  const fs::path user = fs::path(Folder()) / "user";
  fs::create_directories(user / "tumblewick" / "data");
  ::setenv("XDG_DATA_HOME", user.c_str(), 1);
  SetGameFolder(game.string());
  if (UserFolder() != (user / "tumblewick").string()) FuzzFail("the player's files go apart");
}

}  // namespace

void FuzzSetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  SetUpFolder();
  // The engine lives for the whole run, as in the game.
  static HeadlessHost* host = new HeadlessHost();
  host->Open({});
  Camera = iCameraCreate(0, 0, 1, 1);
}

void FuzzSetUpGame() {
  static bool done = false;
  if (done) return;
  done = true;
  SetUpFolder();
  SetGameState(gsNone);
  MenuScene = 0;
  // The game and its engine live for the whole run, as in the game.
  static HeadlessHost* host = new HeadlessHost();
  AppCreate();
  host->Open(AppEngineEvents());
  Game->CreateResources();
}

const std::string& FuzzFolder() {
  return Folder();
}

namespace {

// Plain system calls: the file streams' buffers would cost more than the small files themselves.
void WriteTo(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) FuzzFail("cannot write the input file");
  for (size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd, data + done, size - done);
    if (wrote <= 0) FuzzFail("cannot write the input file");
    done += size_t(wrote);
  }
  ::close(fd);
}

bool ReadFrom(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(got));
  ::close(fd);
  return true;
}

void RemoveAt(const std::string& path) {
  ::unlink(path.c_str());
}

// The targets name the same few files for every input: each is resolved once (a missing name
// would otherwise be looked for in its whole folder every time).
const std::string& GamePath(const std::string& gameName) {
  static std::map<std::string, std::string> paths;
  auto [it, added] = paths.try_emplace(gameName);
  if (added) it->second = ResolvePath(gameName);
  return it->second;
}

const std::string& UserPath(const std::string& gameName) {
  static std::map<std::string, std::string> paths;
  auto [it, added] = paths.try_emplace(gameName);
  if (added) it->second = ResolveUserPath(gameName);
  return it->second;
}

}  // namespace

void FuzzWriteFile(const std::string& gameName, const uint8_t* data, size_t size) {
  WriteTo(GamePath(gameName), data, size);
}

bool FuzzReadFile(const std::string& gameName, std::string& bytes) {
  return ReadFrom(GamePath(gameName), bytes);
}

void FuzzRemoveFile(const std::string& gameName) {
  RemoveAt(GamePath(gameName));
}

void FuzzWriteUserFile(const std::string& gameName, const uint8_t* data, size_t size) {
  WriteTo(UserPath(gameName), data, size);
}

bool FuzzReadUserFile(const std::string& gameName, std::string& bytes) {
  return ReadFrom(UserPath(gameName), bytes);
}

void FuzzRemoveUserFile(const std::string& gameName) {
  RemoveAt(UserPath(gameName));
}

void FuzzFail(const char* property) {
  std::fprintf(stderr, "fuzz: property broken: %s\n", property);
  std::abort();
}

void FuzzWatchAllocations() {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  if (!hooked) FuzzFail("the allocation watch can be set up");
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
