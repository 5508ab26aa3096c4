/*
 * Reads a script into events keyed by frame and hands them out one frame at a time. ParseLine
 * looks the event word up in the Syntax table, whose parser fills a LineEvents; what happens at
 * once goes to FEvents and what must be undone goes to FReleases one frame later. Parse joins the
 * two into FMerged after the last line, and EventsFor reads only that, so it has nothing to give
 * before a successful Parse. Script lines need not be in frame order, but lines of the same frame
 * keep theirs.
 */
#include "InputScript.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "ParseNumber.h"

namespace {

constexpr int32_t kMaxKeyCode = 255;  // DirectInput scan codes are one byte

// What one line asks for: events on its frame, and releases before the next.
struct LineEvents {
  std::vector<ScriptedEvent> now;
  std::vector<ScriptedEvent> next;
};
using Arguments = std::vector<std::string>;

// Value-initialised, so the fields a kind does not use hold no leftover values.
ScriptedEvent Event(ScriptedEvent::Kind kind) {
  ScriptedEvent event{};
  event.kind = kind;
  return event;
}

// The quoted text of a `text` line, from its opening quote at line[at] to the closing one, after
// which only a comment may follow.
bool ParseQuotedText(const std::string& line, size_t at, std::string& text, std::string& error) {
  // Set beforehand for the plain failure returns below; an unknown escape replaces it and success
  // clears it.
  error = "'text' takes one quoted text, as in 12 text \"Bob\"";
  if (at >= line.size() || line[at] != '"') return false;
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  text.clear();
  size_t i = at + 1;
  for (; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\') {
      text += line[i];
      continue;
    }
    // A backslash that ends the line has nothing to escape, and the closing quote is missing too.
    if (++i >= line.size()) return false;
    if (line[i] == '"' || line[i] == '\\') {
      text += line[i];
    } else if (line[i] == 'x' && i + 2 < line.size() && hex(line[i + 1]) >= 0 && hex(line[i + 2]) >= 0) {
      // \x41 gives 4 * 16 + 1 = 65, the letter A. The two digits are skipped here and the loop's
      // own step moves past the second one.
      text += static_cast<char>(hex(line[i + 1]) * 16 + hex(line[i + 2]));
      i += 2;
    } else {
      error = "unknown escape in the text: \\ \\\" and \\xHH are known";
      return false;
    }
  }
  if (i >= line.size()) return false;
  // The carriage return counts as blank, so scripts with Windows line ends are accepted.
  const size_t rest = line.find_first_not_of(" \t\r", i + 1);
  if (rest != std::string::npos && line[rest] != '#') return false;
  error.clear();
  return true;
}

// Cuts the line at the first '#', or takes all of it when there is none, and splits the rest at
// white space. A blank or comment-only line gives no tokens.
std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> tokens;
  for (std::string word; words >> word;) tokens.push_back(word);
  return tokens;
}

// Serves three words: `down` and `up` give one event, while `key` gives a press now and a release
// of the same code for the next frame. "5 key 30" thus presses 30 on frame 5 and releases it on
// frame 6.
bool ParseKey(const std::string& kind, const Arguments& args, LineEvents& out, std::string& error) {
  ScriptedEvent event = Event(kind == "up" ? ScriptedEvent::KeyUp : ScriptedEvent::KeyDown);
  if (!ParseNumber(args[0], event.code) || event.code < 1 || event.code > kMaxKeyCode) {
    error = "key code 1.." + std::to_string(kMaxKeyCode) + " expected, found '" + args[0] + "'";
    return false;
  }
  out.now.push_back(event);
  if (kind == "key") {
    event.kind = ScriptedEvent::KeyUp;
    out.next.push_back(event);
  }
  return true;
}

bool ParseMouse(const std::string&, const Arguments& args, LineEvents& out, std::string& error) {
  ScriptedEvent event = Event(ScriptedEvent::MouseMove);
  // The number parser accepts "inf" and "nan" for floating-point values, hence the finite check.
  // Positions outside the world's range are not refused.
  if (!ParseNumber(args[0], event.x) || !ParseNumber(args[1], event.y) || !std::isfinite(event.x) ||
      !std::isfinite(event.y)) {
    error = "pointer position X Y in world units expected";
    return false;
  }
  out.now.push_back(event);
  return true;
}

bool ParseClick(const std::string&, const Arguments&, LineEvents& out, std::string&) {
  out.now.push_back(Event(ScriptedEvent::MouseDown));
  out.next.push_back(Event(ScriptedEvent::MouseUp));
  return true;
}

bool ParseWindow(const std::string&, const Arguments& args, LineEvents& out, std::string& error) {
  static const std::map<std::string, WindowEvent> kNames = {
      {"close", WindowEvent::Close},
      {"minimise", WindowEvent::Minimise},
      {"maximise", WindowEvent::Maximise},
      {"restore", WindowEvent::Restore},
      {"activate", WindowEvent::Activate},
      {"deactivate", WindowEvent::Deactivate},
      {"captiondblclick", WindowEvent::CaptionDoubleClick},
  };
  const auto found = kNames.find(args[0]);
  if (found == kNames.end()) {
    error = "unknown window event '" + args[0] + "'";
    return false;
  }
  ScriptedEvent event = Event(ScriptedEvent::Window);
  event.window = found->second;
  out.now.push_back(event);
  return true;
}

// How many arguments an event word takes, exactly, and what parses them. ParseLine compares the
// count first, so the parsers index args without checking its size.
struct EventSyntax {
  size_t arguments;
  bool (*parse)(const std::string& kind, const Arguments& args, LineEvents& out, std::string& error);
};

// `text` is not in the table, because ParseLine handles it before splitting the line into tokens.
const std::map<std::string, EventSyntax>& Syntax() {
  static const std::map<std::string, EventSyntax> kSyntax = {
      {"key", {1, ParseKey}},     {"down", {1, ParseKey}},    {"up", {1, ParseKey}},
      {"mouse", {2, ParseMouse}}, {"click", {0, ParseClick}}, {"window", {1, ParseWindow}},
  };
  return kSyntax;
}

}  // namespace

bool InputScript::Parse(std::istream& in, std::string& error) {
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    if (!ParseLine(line, error)) {
      // A failure returns before the merge below, so EventsFor does not see the lines read so far.
      error = "input line " + std::to_string(lineNumber) + ": " + error;
      return false;
    }
  }
  // Starting from the releases and appending each frame's own events puts the releases first. With
  // "5 key 30" and "6 key 30", frame 6 gets the release and then the new press, so the key ends up
  // down; the other order would lose the second press. Frames that have only releases are kept by
  // the copy.
  FMerged = FReleases;
  for (const auto& [frame, events] : FEvents) {
    auto& merged = FMerged[frame];
    merged.insert(merged.end(), events.begin(), events.end());
  }
  return true;
}

const std::vector<ScriptedEvent>& InputScript::EventsFor(int64_t frame) const {
  // The result is a reference, so the empty list must outlive the call.
  static const std::vector<ScriptedEvent> kNone;
  const auto found = FMerged.find(frame);
  return found == FMerged.end() ? kNone : found->second;
}

bool InputScript::ParseLine(const std::string& line, std::string& error) {
  // The text of a `text` line may hold blanks and '#': its line is read from its quotes.
  std::istringstream words(line);
  std::string frameWord, kindWord;
  // A '#' in the first word means that the line is a comment, or that one starts before the event
  // word; such a line goes to the token path, which cuts it off.
  if (words >> frameWord >> kindWord && frameWord.find('#') == std::string::npos && kindWord == "text") {
    int64_t frame = 0;
    if (!ParseNumber(frameWord, frame) || frame < 1 || frame == std::numeric_limits<int64_t>::max()) {
      error = "frame number (1 or more) expected, found '" + frameWord + "'";
      return false;
    }
    words >> std::ws;
    // With nothing after `text` the stream is at its end and tellg gives -1; the line's size is
    // passed instead, which ParseQuotedText refuses as a missing quote.
    const std::streamoff at = words.tellg();
    ScriptedEvent event = Event(ScriptedEvent::Text);
    if (!ParseQuotedText(line, at < 0 ? line.size() : size_t(at), event.text, error)) return false;
    FEvents[frame].push_back(event);
    return true;
  }
  const std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty()) return true;
  int64_t frame = 0;
  // The largest 64-bit number is refused because releases are stored under frame + 1, which would
  // overflow.
  if (!ParseNumber(tokens[0], frame) || frame < 1 || frame == std::numeric_limits<int64_t>::max()) {
    error = "frame number (1 or more) expected, found '" + tokens[0] + "'";
    return false;
  }
  if (tokens.size() < 2) {
    error = "event expected after the frame number";
    return false;
  }
  const std::string& kind = tokens[1];
  const auto syntax = Syntax().find(kind);
  if (syntax == Syntax().end()) {
    error = "unknown event '" + kind + "'";
    return false;
  }
  const Arguments args(tokens.begin() + 2, tokens.end());
  if (args.size() != syntax->second.arguments) {
    error = "'" + kind + "' takes " + std::to_string(syntax->second.arguments) + " argument(s)";
    return false;
  }
  // Filled apart from the maps, so a line that fails to parse adds no events.
  LineEvents events;
  if (!syntax->second.parse(kind, args, events, error)) return false;
  auto& now = FEvents[frame];
  now.insert(now.end(), events.now.begin(), events.now.end());
  if (!events.next.empty()) {
    auto& next = FReleases[frame + 1];
    next.insert(next.end(), events.next.begin(), events.next.end());
  }
  return true;
}
