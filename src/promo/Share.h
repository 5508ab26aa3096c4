// The exit promotion screen: a background picture and picture buttons described by
// "wdata\config.ini". The last button is the exit button, inactive while a countdown runs; clicking
// it afterwards ends the program and opens "play.url". A missing or faulty description disables
// the screen, and the program then ends at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

class TConfigReader;

// A rectangle in screen pixels (800 x 600, origin top left), kept as left, top, height, width.
struct TPixelRect {
  int32_t Left = 0, Top = 0, Height = 0, Width = 0;
};

class TButton {
 public:
  TButton(const std::string& Target, const TPixelRect& HoverRect, const TPixelRect& NormalRect,
          const TPixelRect& WaitRect, const std::string& HoverFile, const std::string& NormalFile,
          const std::string& WaitFile);
  ~TButton();
  TButton(const TButton&) = delete;
  TButton& operator=(const TButton&) = delete;

  void UpdateHover();
  void Click(bool CountdownOver);
  void Draw();
  bool IsExit() const { return FTarget == "exit"; }

  bool FHover = false;
  bool FActive;
  bool FVisible = true;
  THandle FHoverSprite = 0, FNormalSprite = 0, FWaitSprite = 0;
  TPixelRect FHoverRect, FNormalRect, FWaitRect;
  std::string FTarget;
  std::string FHoverFile, FNormalFile, FWaitFile;

 private:
  THandle FTextures[3] = {0, 0, 0};
};

// A button as the file describes it; the buttons are built once the whole file is read and found good.
struct TButtonPlan {
  std::string Target;
  TPixelRect Hover, Normal, Wait;
  std::string HoverFile, NormalFile, WaitFile;
};

// The pictures of one screen together may decode to no more than this.
constexpr uint64_t kMaxSharePictureBytes = 64ull << 20;

class TShareScreen {
 public:
  TShareScreen();
  ~TShareScreen();
  TShareScreen(const TShareScreen&) = delete;
  TShareScreen& operator=(const TShareScreen&) = delete;

  // Reads "wdata\config.ini" and builds the sprites; any fault disables the screen, and so do
  // pictures that together would decode to more than kMaxSharePictureBytes.
  void Load();
  // Each frame in the promotion state, before Frame: hover of every button, or the end when disabled.
  void UpdateHover();
  // Clicks, drawing and the countdown.
  void Frame();

  bool FEnabled = true;
  int32_t FButtonCount = 0;
  std::vector<std::unique_ptr<TButton>> FButtons;  // in file order, the exit button last
  std::string FBackgroundFile;
  long double FCountdown = 0;
  bool FCustomSize = false;
  int32_t FCountdownSize = 0;
  int32_t FCountdownX = 0, FCountdownY = 0;
  int32_t FCountdownColor = 0;  // red in the low byte
  THandle FBackground = 0;

 private:
  void LoadBackground(TConfigReader& Reader);
  void LoadButton(TConfigReader& Reader, bool Exit, std::vector<TButtonPlan>& Plans);
  void RequirePictureBudget(const std::vector<TButtonPlan>& Plans);
  void Build(const std::vector<TButtonPlan>& Plans);
  void LoadCountdown(TConfigReader& Reader, const std::vector<TButtonPlan>& Plans);
  void RequireFile(const std::string& FileName);
  void RequireOnScreen(const TPixelRect& Rect);
  void RequireRange(int64_t Value, int64_t Low, int64_t High);
  void PrintCountdown();

  THandle FBackgroundTexture = 0;
};

// The promotion screen, made at start-up and again for each showing.
extern TShareScreen* ShareScreen;
