/*
 * Parses small input scripts from memory and checks which events EventsFor gives for a frame. A
 * script line names a frame and an event; some lines also put a second event on the following
 * frame, so the tests look at the neighbouring frames as well. Good scripts go through Parsed,
 * which reports a parse failure itself, while the malformed ones call Parse directly to look at
 * the error text. Event counts are asserted before an event is indexed, so a missing event ends
 * the test instead of reading past the list.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "InputScript.h"

namespace {

// Wraps the text in a stream, as InputScript::Parse reads from one; on failure the reason is left
// in error.
bool Parse(InputScript& script, const std::string& text, std::string& error) {
  std::istringstream in(text);
  return script.Parse(in, error);
}

// For scripts that must be good. It uses EXPECT_TRUE because the ASSERT macros return without a
// value and so cannot stand in a function that returns a script; after a failed parse the caller
// still gets the script object.
InputScript Parsed(const std::string& text) {
  InputScript script;
  std::string error;
  EXPECT_TRUE(Parse(script, text, error)) << error;
  return script;
}

// One key line makes two events: the press on frame 5 and the release on frame 6. Frames 4 and 7
// must be empty, so the press neither comes early nor is repeated.
TEST(InputScript, KeyIsHeldForItsFrameAndReleasedBeforeTheNext) {
  const InputScript script = Parsed("5 key 28\n");
  EXPECT_TRUE(script.EventsFor(4).empty());
  ASSERT_EQ(script.EventsFor(5).size(), 1u);
  EXPECT_EQ(script.EventsFor(5)[0].kind, ScriptedEvent::KeyDown);
  EXPECT_EQ(script.EventsFor(5)[0].code, 28);
  ASSERT_EQ(script.EventsFor(6).size(), 1u);
  EXPECT_EQ(script.EventsFor(6)[0].kind, ScriptedEvent::KeyUp);
  EXPECT_EQ(script.EventsFor(6)[0].code, 28);
  EXPECT_TRUE(script.EventsFor(7).empty());
}

// The script has no line for frame 5: the event found there is the release that the click on frame
// 4 brings with it. The down and up lines, by contrast, each give a single event on their own
// frame.
TEST(InputScript, EveryEventKind) {
  const InputScript script = Parsed(
      "1 down 200\n"
      "2 up 200\n"
      "3 mouse -15.5 11.25\n"
      "4 click\n"
      "6 window close\n");
  ASSERT_EQ(script.EventsFor(1).size(), 1u);
  EXPECT_EQ(script.EventsFor(1)[0].kind, ScriptedEvent::KeyDown);
  EXPECT_EQ(script.EventsFor(1)[0].code, 200);
  ASSERT_EQ(script.EventsFor(2).size(), 1u);
  EXPECT_EQ(script.EventsFor(2)[0].kind, ScriptedEvent::KeyUp);
  EXPECT_EQ(script.EventsFor(2)[0].code, 200);
  ASSERT_EQ(script.EventsFor(3).size(), 1u);
  EXPECT_EQ(script.EventsFor(3)[0].kind, ScriptedEvent::MouseMove);
  EXPECT_FLOAT_EQ(script.EventsFor(3)[0].x, -15.5f);
  EXPECT_FLOAT_EQ(script.EventsFor(3)[0].y, 11.25f);
  ASSERT_EQ(script.EventsFor(4).size(), 1u);
  EXPECT_EQ(script.EventsFor(4)[0].kind, ScriptedEvent::MouseDown);
  ASSERT_EQ(script.EventsFor(5).size(), 1u);
  EXPECT_EQ(script.EventsFor(5)[0].kind, ScriptedEvent::MouseUp);
  ASSERT_EQ(script.EventsFor(6).size(), 1u);
  EXPECT_EQ(script.EventsFor(6)[0].kind, ScriptedEvent::Window);
  EXPECT_EQ(script.EventsFor(6)[0].window, WindowEvent::Close);
}

TEST(InputScript, WindowEventNames) {
  const std::pair<const char*, WindowEvent> cases[] = {
      {"close", WindowEvent::Close},
      {"minimise", WindowEvent::Minimise},
      {"maximise", WindowEvent::Maximise},
      {"restore", WindowEvent::Restore},
      {"activate", WindowEvent::Activate},
      {"deactivate", WindowEvent::Deactivate},
      {"captiondblclick", WindowEvent::CaptionDoubleClick},
  };
  for (const auto& [name, expected] : cases) {
    // The line has no newline at its end, so this also checks that a last line without one is
    // still read.
    const InputScript script = Parsed(std::string("1 window ") + name);
    ASSERT_EQ(script.EventsFor(1).size(), 1u) << name;
    EXPECT_EQ(script.EventsFor(1)[0].window, expected) << name;
  }
}

// Typed text comes as it is written between the quotes, blanks and '#' included; escapes give a
// quote, a backslash and any byte (malformed UTF-8 for the game to refuse).
TEST(InputScript, TextLinesKeepTheirTextWhole) {
  // The second case has a '#' on both sides of the closing quote: the one inside belongs to the
  // text, the one after it starts a comment. The last case mixes upper and lower case hex digits,
  // and its \xff is a byte that can never occur in UTF-8, yet it must come through unchanged.
  const std::pair<const char*, std::string> cases[] = {
      {"1 text \"bob\"", "bob"},
      {"1 text \"Bob Ёж #1\"  # a comment after it", "Bob Ёж #1"},
      {"1   text   \"\"", ""},
      {"1 text \"say \\\"hi\\\" \\\\ \\xD0\\x9f\\xff\"", std::string("say \"hi\" \\ \xD0\x9F\xFF")},
  };
  for (const auto& [line, expected] : cases) {
    const InputScript script = Parsed(line);
    ASSERT_EQ(script.EventsFor(1).size(), 1u) << line;
    EXPECT_EQ(script.EventsFor(1)[0].kind, ScriptedEvent::Text) << line;
    EXPECT_EQ(script.EventsFor(1)[0].text, expected) << line;
    EXPECT_TRUE(script.EventsFor(2).empty()) << line;
  }
  // Outside quotes a '#' comments out the whole line, quoted text included, so frame 5 gets
  // nothing.
  EXPECT_TRUE(Parsed("#5 text \"x\"\n").EventsFor(5).empty());
}

TEST(InputScript, CommentsBlankLinesAndOrder) {
  // Lines out of frame order; a release is applied before the frame's own events.
  const InputScript script = Parsed(
      "# a whole-line comment\n"
      "\n"
      "   \t\n"
      "3 down 57  # trailing comment\n"
      "2 key 57\n"
      "3 down 29\n");
  // "2 key 57" stands below "3 down 57" in the script, yet its release must come first on frame 3.
  // In the opposite order key 57 would go down and at once up again, and the new press would be
  // lost. The two presses then keep their order in the script: 57, then 29.
  const auto& third = script.EventsFor(3);
  ASSERT_EQ(third.size(), 3u);
  EXPECT_EQ(third[0].kind, ScriptedEvent::KeyUp);
  EXPECT_EQ(third[0].code, 57);
  EXPECT_EQ(third[1].kind, ScriptedEvent::KeyDown);
  EXPECT_EQ(third[1].code, 57);
  EXPECT_EQ(third[2].code, 29);
}

TEST(InputScript, MalformedLinesNameTheLine) {
  // Each case pairs a bad line with a part of the message it must give. Frame 9223372036854775807
  // is the largest int64_t, so the release of a key pressed there would have no frame to go to.
  // Key codes 0 and 256 lie just outside the accepted range, and "nan" and "inf" are refused
  // although common number parsers read them as floats.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 28", "frame number"},
      {"0 key 28", "frame number"},
      {"-3 key 28", "frame number"},
      {"9223372036854775807 key 1", "frame number"},
      {"5", "event expected"},
      {"5 press 28", "unknown event 'press'"},
      {"5 key", "takes 1"},
      {"5 key 28 29", "takes 1"},
      {"5 key 0", "key code"},
      {"5 key 256", "key code"},
      {"5 key 0x1C", "key code"},
      {"5 down 28.5", "key code"},
      {"5 mouse 1", "takes 2"},
      {"5 mouse one 2", "pointer position"},
      {"5 mouse nan 2", "pointer position"},
      {"5 mouse 1 inf", "pointer position"},
      {"5 click 1", "takes 0"},
      {"5 window explode", "unknown window event 'explode'"},
      {"5 window", "takes 1"},
      {"5 text", "one quoted text"},
      {"5 text Bob", "one quoted text"},
      {"5 text \"Bob", "one quoted text"},
      {"5 text \"Bob\" \"Ann\"", "one quoted text"},
      {"5 text \"a\\q\"", "unknown escape"},
      {"5 text \"a\\x4\"", "unknown escape"},
      {"0 text \"a\"", "frame number"},
  };
  for (const auto& [line, message] : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(Parse(script, "1 key 28\n# fine so far\n" + std::string(line) + "\n", error)) << line;
    EXPECT_NE(error.find("input line 3: "), std::string::npos) << line << " -> " << error;
    EXPECT_NE(error.find(message), std::string::npos) << line << " -> " << error;
  }
}

}  // namespace
