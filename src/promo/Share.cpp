#include "promo/Share.h"

#include <cmath>
#include <set>
#include <string>

#include "core/FormServices.h"
#include "core/Globals.h"
#include "core/GoToLink.h"
#include "core/Input.h"
#include "engine/Paths.h"
#include "engine/PictureHeader.h"
#include "promo/ConfigReader.h"

TShareScreen* ShareScreen = nullptr;

namespace {

const char* const kModel = "data\\Sprite.x";
const char* const kConfigFile = "wdata\\config.ini";
constexpr double kPixelsPerUnit = 25.0;

// Limits of the numbers the file may hold; anything outside makes the file malformed.
constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kMaxButtons = 64;
constexpr int32_t kMaxCountdownSeconds = 3600;
constexpr int32_t kMaxColour = 255;
constexpr int32_t kMaxCountdownSize = kScreenHeight;

bool InRange(int64_t value, int64_t low, int64_t high) {
  return low <= value && value <= high;
}

// A rectangle that lies on the 800 x 600 screen.
bool OnScreen(const TPixelRect& r) {
  return InRange(r.Left, 0, kScreenWidth) && InRange(r.Top, 0, kScreenHeight) && r.Width >= 0 &&
         r.Height >= 0 && int64_t(r.Left) + r.Width <= kScreenWidth &&
         int64_t(r.Top) + r.Height <= kScreenHeight;
}

TPixelRect ReadRect(TConfigReader& Reader) {
  int32_t n[4];
  Reader.ReadNumbers(n, 4);
  TPixelRect rect;
  rect.Left = n[0];
  rect.Top = n[1];
  rect.Width = n[2];
  rect.Height = n[3];
  return rect;
}

// A sprite showing the picture file on the rectangle; no sprite for an empty name, and no picture
// for a file outside the game folder.
THandle PlacePicture(const std::string& File, const TPixelRect& Rect, THandle& Texture) {
  if (File.empty()) return 0;
  THandle sprite = iSpriteCreate(kModel, Camera);
  std::string path;
  if (ResolveInsideGameFolder(File, path)) Texture = iTextureCreate(path.c_str());
  iSpriteTextureSet(sprite, Texture);
  float x = float((Rect.Left + Rect.Width / 2) / kPixelsPerUnit - 16);
  float y = float((600 - Rect.Top - Rect.Height / 2) / kPixelsPerUnit - 12);
  iSpriteLocationSet(sprite, Vector2(x, y));
  iSpriteScaleSet(sprite, Vector2(float(Rect.Width * 0.625 / kPixelsPerUnit),
                                  float(Rect.Height * 0.625 / kPixelsPerUnit)));
  return sprite;
}

void ShowOnly(THandle Shown, const THandle (&Sprites)[3]) {
  for (THandle sprite : Sprites)
    if (sprite) iSpriteHide(sprite);
  if (Shown) iSpriteShow(Shown);
}

}  // namespace

TButton::TButton(const std::string& Target, const TPixelRect& HoverRect, const TPixelRect& NormalRect,
                 const TPixelRect& WaitRect, const std::string& HoverFile, const std::string& NormalFile,
                 const std::string& WaitFile)
    : FActive(Target != "exit"),
      FHoverRect(HoverRect),
      FNormalRect(NormalRect),
      FWaitRect(WaitRect),
      FTarget(Target),
      FHoverFile(HoverFile),
      FNormalFile(NormalFile),
      FWaitFile(WaitFile) {
  FHoverSprite = PlacePicture(HoverFile, HoverRect, FTextures[0]);
  FNormalSprite = PlacePicture(NormalFile, NormalRect, FTextures[1]);
  FWaitSprite = PlacePicture(WaitFile, WaitRect, FTextures[2]);
}

// A screen loaded again on leaving replaces the one loaded at start-up; its pictures go with it.
TButton::~TButton() {
  for (THandle sprite : {FHoverSprite, FNormalSprite, FWaitSprite})
    if (sprite) iSpriteDestroy(sprite);
  for (THandle texture : FTextures)
    if (texture) iTextureDestroy(texture);
}

void TButton::UpdateHover() {
  double x, y;
  FHover = false;
  if (!PointerPosition(x, y)) return;
  int32_t px = int32_t(std::trunc((x + 16) / 32 * 800));
  int32_t py = int32_t(std::trunc((12 - y) / 24 * 600));
  const TPixelRect& r = FNormalRect;
  FHover = r.Left <= px && px <= r.Left + r.Width && r.Top <= py && py <= r.Top + r.Height;
}

void TButton::Click(bool CountdownOver) {
  if (!IsExit()) {
    OpenIfExists(FTarget);
  } else if (CountdownOver) {
    Form()->Interrupt(3);
  }
}

void TButton::Draw() {
  const THandle sprites[3] = {FHoverSprite, FNormalSprite, FWaitSprite};
  if (!FVisible) {
    ShowOnly(0, sprites);
  } else if (FActive) {
    ShowOnly(FHover ? FHoverSprite : FNormalSprite, sprites);
  } else {
    ShowOnly(FWaitSprite, sprites);
  }
}

TShareScreen::TShareScreen() = default;

TShareScreen::~TShareScreen() {
  FButtons.clear();
  if (FBackground) iSpriteDestroy(FBackground);
  if (FBackgroundTexture) iTextureDestroy(FBackgroundTexture);
}

void TShareScreen::RequireFile(const std::string& FileName) {
  if (!GameFileExists(FileName)) FEnabled = false;
}

void TShareScreen::RequireOnScreen(const TPixelRect& Rect) {
  if (!OnScreen(Rect)) FEnabled = false;
}

void TShareScreen::RequireRange(int64_t Value, int64_t Low, int64_t High) {
  if (!InRange(Value, Low, High)) FEnabled = false;
}

void TShareScreen::LoadBackground(TConfigReader& Reader) {
  FBackgroundFile = Reader.ReadName();
  RequireFile(FBackgroundFile);
}

// An ordinary button: hover and normal rectangles, normal and hover pictures, target. The exit
// button has a waiting rectangle and picture of its own and no target.
void TShareScreen::LoadButton(TConfigReader& Reader, bool Exit, std::vector<TButtonPlan>& Plans) {
  TPixelRect hover = ReadRect(Reader);
  TPixelRect normal = ReadRect(Reader);
  TPixelRect wait = Exit ? ReadRect(Reader) : normal;
  std::string normalFile = Reader.ReadName();
  std::string hoverFile = Reader.ReadName();
  std::string waitFile = Exit ? Reader.ReadName() : normalFile;
  std::string target = Exit ? "exit" : Reader.ReadName();
  for (const TPixelRect& rect : {hover, normal, wait}) RequireOnScreen(rect);
  for (const std::string& file : {normalFile, hoverFile, waitFile}) RequireFile(file);
  if (!Exit && !ButtonTargetAcceptable(target)) FEnabled = false;
  if (!Reader.Ok()) FEnabled = false;
  // Nothing is built from a faulty description: the screen is disabled anyway.
  if (!FEnabled) return;
  Plans.push_back(TButtonPlan{target, hover, normal, wait, hoverFile, normalFile, waitFile});
}

// Each picture file counts once, as the engine decodes a picture once however often it is shown.
void TShareScreen::RequirePictureBudget(const std::vector<TButtonPlan>& Plans) {
  std::set<std::string> pictures;
  auto add = [&pictures](const std::string& file) {
    std::string path;
    if (!file.empty() && ResolveInsideGameFolder(file, path)) pictures.insert(path);
  };
  add(FBackgroundFile);
  for (const TButtonPlan& plan : Plans)
    for (const std::string* file : {&plan.HoverFile, &plan.NormalFile, &plan.WaitFile}) add(*file);
  uint64_t total = 0;
  for (const std::string& path : pictures) {
    total += PictureFileDecodedBytes(path);
    if (total > kMaxSharePictureBytes) {
      FEnabled = false;
      return;
    }
  }
}

void TShareScreen::Build(const std::vector<TButtonPlan>& Plans) {
  FBackground = iSpriteCreate(kModel, Camera);
  std::string path;
  if (ResolveInsideGameFolder(FBackgroundFile, path)) FBackgroundTexture = iTextureCreate(path.c_str());
  iSpriteTextureSet(FBackground, FBackgroundTexture);
  iSpriteLocationSet(FBackground, Vector2(0, 0));
  iSpriteScaleSet(FBackground, Vector2(20, 15));
  for (const TButtonPlan& p : Plans)
    FButtons.push_back(std::make_unique<TButton>(p.Target, p.Hover, p.Normal, p.Wait, p.HoverFile, p.NormalFile,
                                                 p.WaitFile));
}

void TShareScreen::LoadCountdown(TConfigReader& Reader, const std::vector<TButtonPlan>& Plans) {
  int32_t position[2], length, colour[3];
  Reader.ReadNumbers(position, 2);
  Reader.ReadNumbers(&length, 1);
  Reader.ReadNumbers(colour, 3);
  RequireRange(position[0], 0, kScreenWidth);
  RequireRange(position[1], 0, kScreenHeight);
  RequireRange(length, 0, kMaxCountdownSeconds);
  for (int32_t c : colour) RequireRange(c, 0, kMaxColour);
  FCountdownX = position[0];
  FCountdownY = position[1];
  FCountdown = length;
  FCountdownColor = (colour[0] & 0xFF) | (colour[1] & 0xFF) << 8 | (colour[2] & 0xFF) << 16;
  FCustomSize = Reader.ReadText() == "TRUE";
  if (FCustomSize) {
    Reader.ReadNumbers(&FCountdownSize, 1);
    RequireRange(FCountdownSize, 0, kMaxCountdownSize);
  } else if (!Plans.empty()) {
    FCountdownSize = int32_t(std::trunc(0.4 * Plans.back().Normal.Height));
  }
}

void TShareScreen::Load() {
  FEnabled = GameFileExists(kConfigFile);
  if (!FEnabled) return;
  TConfigReader reader(ResolvePath(kConfigFile));
  reader.ReadNumbers(&FButtonCount, 1);
  // Without buttons there is no exit button, and nothing could leave the screen.
  RequireRange(FButtonCount, 1, kMaxButtons);
  LoadBackground(reader);
  // A faulty description gives a disabled screen whatever follows, so reading stops at the fault.
  std::vector<TButtonPlan> plans;
  for (int32_t i = 1; i <= FButtonCount && reader.Ok() && FEnabled; ++i)
    LoadButton(reader, i == FButtonCount, plans);
  LoadCountdown(reader, plans);
  if (!reader.Ok()) FEnabled = false;
  // Nothing is decoded for a screen that will not show.
  if (FEnabled) RequirePictureBudget(plans);
  if (FEnabled) Build(plans);
}

void TShareScreen::UpdateHover() {
  if (!FEnabled) {
    iExit();
    return;
  }
  for (auto& button : FButtons) button->UpdateHover();
}

void TShareScreen::Frame() {
  if (!FEnabled) return;
  if (iMouseButtonClick(0)) {
    for (auto& button : FButtons)
      if (button->FHover) button->Click(FCountdown <= 0);
  }
  iSpriteShow(FBackground);
  for (auto& button : FButtons) button->Draw();
  if (FCountdown > 0) FCountdown -= 0.013L;
  for (auto& button : FButtons)
    if (button->IsExit() && FCountdown <= 0) button->FActive = true;
  PrintCountdown();
}

// Prints stay until removed: the previous second's number, and the question texts of the dialog
// this screen was opened from, go before the current number is printed.
void TShareScreen::PrintCountdown() {
  iPrintsHide();
  if (FCountdown <= 0) return;
  std::string text = std::to_string(int64_t(std::trunc(FCountdown + 1)));
  iPrintColorSet((FCountdownColor & 0xFF) / 256.0f, (FCountdownColor >> 8 & 0xFF) / 256.0f,
                 (FCountdownColor >> 16 & 0xFF) / 256.0f, 1);
  Vector2 location(float(0.04 * FCountdownX - 16), float(12.2 - 0.04 * FCountdownY));
  float scale = float(0.06 * FCountdownSize);
  iPrint(text.c_str(), location, Vector2(scale, scale), 2.0f, Font);
}
