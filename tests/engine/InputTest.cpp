// Keys, mouse, pointer, window events and the clock on the headless host.
#include "EngineTestSupport.h"
#include "platform/Platform.h"

using InputTest = EngineTest;

namespace {

ScriptedEvent Key(ScriptedEvent::Kind kind, int32_t code) {
  ScriptedEvent e{kind};
  e.code = code;
  return e;
}

// The position is in world units, not pixels or fractions; PointerMapsWorldToScreenFractions
// relies on that.
ScriptedEvent Move(float x, float y) {
  ScriptedEvent e{ScriptedEvent::MouseMove};
  e.x = x;
  e.y = y;
  return e;
}

}  // namespace

// The rows run on one host and build on each other: the key held in the first row is still down in
// the second. Reordering them changes what each one proves.
TEST_F(InputTest, KeyClickIsOncePerPressAndDownWhileHeld) {
  constexpr int32_t kCtrl = 29;
  struct Step {
    std::vector<ScriptedEvent> input;
    int down, click;
  } steps[] = {
      {{Key(ScriptedEvent::KeyDown, kCtrl)}, 1, 1},
      {{}, 1, 0},
      {{Key(ScriptedEvent::KeyDown, kCtrl)}, 1, 0},  // a repeated down is no new press
      {{Key(ScriptedEvent::KeyUp, kCtrl)}, 0, 0},
      {{Key(ScriptedEvent::KeyDown, kCtrl), Key(ScriptedEvent::KeyUp, kCtrl)},
       0,
       1},  // tapped between frames
      {{}, 0, 0},
  };
  int frame = 0;
  for (const Step& s : steps) {
    host_->Frame(s.input, {});
    EXPECT_EQ(iKeyDown(kCtrl), s.down) << "frame " << ++frame;
    EXPECT_EQ(iKeyClick(kCtrl), s.click) << "frame " << frame;
    // Reading a click must not use it up, since several parts of a game may ask about the same key
    // in one frame.
    EXPECT_EQ(iKeyClick(kCtrl), s.click) << "a second look in the same frame";
  }
  // Codes at and beyond the edges of the key range answer 0, as for a key that is not pressed.
  EXPECT_EQ(iKeyDown(0), 0);
  EXPECT_EQ(iKeyDown(256), 0);
  EXPECT_EQ(iKeyClick(-1), 0);
}

TEST_F(InputTest, EscapeNeverEndsTheEngineUnlessEnabled) {
  // With the escape handling off, the press reaches the game as an ordinary click and only iExit
  // ends the engine.
  iEscEnable(0);
  host_->Frame({Key(ScriptedEvent::KeyDown, 1)}, {});
  EXPECT_FALSE(host_->Exited());
  EXPECT_EQ(iKeyClick(1), 1);
  iExit();
  EXPECT_TRUE(host_->Exited());
}

// The fractions are (x + 16) / 32 across and (12 - y) / 24 down, so (8, -6) gives 24/32 = 0.75 and
// 18/24 = 0.75. Outside the view they are held at the edge: x = 20 would give 1.125 and reads as
// 1.
TEST_F(InputTest, PointerMapsWorldToScreenFractions) {
  struct Case {
    float x, y, mouseX, mouseY;
    bool inside;
  } cases[] = {{0, 0, 0.5f, 0.5f, true}, {-16, 12, 0, 0, true},   {8, -6, 0.75f, 0.75f, true},
               {16, -12, 1, 1, true},    {20, 0, 1, 0.5f, false}, {0, -13, 0.5f, 1, false}};
  for (const Case& c : cases) {
    host_->Frame({Move(c.x, c.y)}, {});
    EXPECT_FLOAT_EQ(iMouseX(), c.mouseX) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(iMouseY(), c.mouseY) << c.x << "," << c.y;
    // The start values lie outside the view, so a call that reports success without writing the
    // position is caught.
    double px = 99, py = 99;
    EXPECT_EQ(PlatformPointerPosition(px, py), c.inside);
    if (c.inside) {
      EXPECT_DOUBLE_EQ(px, c.x);
      EXPECT_DOUBLE_EQ(py, c.y);
    }
  }
  // The reverse mapping: 0.25 * 32 - 16 = -8 and 12 - 0.5 * 24 = 0. It takes effect at once, with
  // no frame run in between.
  iMouseReset({0.25f, 0.5f});
  double px, py;
  ASSERT_TRUE(PlatformPointerPosition(px, py));
  EXPECT_DOUBLE_EQ(px, -8);
  EXPECT_DOUBLE_EQ(py, 0);
  EXPECT_FLOAT_EQ(iMouseX(), 0.25f);
}

TEST_F(InputTest, MouseClickOncePerPress) {
  host_->Frame({ScriptedEvent{ScriptedEvent::MouseDown}}, {});
  EXPECT_EQ(iMouseButtonClick(0), 1);
  EXPECT_EQ(iMouseButtonClick(1), 0);
  host_->Frame({}, {});
  EXPECT_EQ(iMouseButtonClick(0), 0);
  // A release and a new press within one frame still count as a click, although the button was
  // down at the end of both frames.
  host_->Frame({ScriptedEvent{ScriptedEvent::MouseUp}, ScriptedEvent{ScriptedEvent::MouseDown}}, {});
  EXPECT_EQ(iMouseButtonClick(0), 1);
}

TEST_F(InputTest, WindowEventsReachTheGameBetweenFrames) {
  std::vector<WindowEvent> seen;
  auto record = [&](WindowEvent e) { seen.push_back(e); };
  ScriptedEvent close{ScriptedEvent::Window};
  close.window = WindowEvent::Close;
  host_->Frame({close}, record);
  EXPECT_FALSE(host_->Exited());  // the game decides what closing means
  // The window state changes at once, but the game hears of it through the callback of the next
  // Frame, hence the frame after each call.
  PlatformMinimiseWindow();
  EXPECT_EQ(PlatformWindowState(), WindowState::Minimised);
  host_->Frame({}, record);
  PlatformRestoreWindow();
  host_->Frame({}, record);
  EXPECT_EQ(seen,
            (std::vector<WindowEvent>{WindowEvent::Close, WindowEvent::Minimise, WindowEvent::Restore}));
  EXPECT_EQ(PlatformWindowState(), WindowState::Normal);
  EXPECT_TRUE(PlatformWindowed());
  host_->Frame({close}, {});  // with nobody to ask, closing ends the engine
  EXPECT_TRUE(host_->Exited());
}

// The time is worked out from the frame count at 75 frames a second, not by adding rounded steps.
// Three frames give 3 * 1000 / 75 = 40, where adding 13 three times would give 39, and 75 frames
// give exactly 1000.
TEST_F(InputTest, FixedClockCountsFrames) {
  EXPECT_EQ(GetTickCount(), 0u);
  Frames(1);
  EXPECT_EQ(GetTickCount(), 13u);
  Frames(2);
  EXPECT_EQ(GetTickCount(), 40u);
  EXPECT_EQ(host_->FrameNumber(), 3);
  Frames(72);
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_DOUBLE_EQ(iSystemTimer(), 1.0);
  EXPECT_EQ(EngineTickCount(), 1000u);
}
