// The link files beside the program are Internet shortcuts whose address the game's opener accepts:
// "tellafriend.url" a letter with a Russian subject and message, the others pages of the default
// score server: the game's home page ("moregames.url", "play.url" and the closing screen's button)
// and the feed of new high scores ("subscribe.url").
#include <gtest/gtest.h>

#include <string>

#include "SetCommon.h"

namespace {

using namespace assetset;

// The text after "URL=" on the shortcut's second line, empty when the file is not a shortcut.
std::string ShortcutAddress(const std::string& name) {
  const Bytes bytes = ReadAll(GamePath(name));
  const std::string text(bytes.begin(), bytes.end());
  const std::string head = "[InternetShortcut]\r\nURL=";
  if (text.compare(0, head.size(), head) != 0) return {};
  const size_t end = text.find("\r\n", head.size());
  return end == std::string::npos ? std::string() : text.substr(head.size(), end - head.size());
}

// %XX sequences back to bytes; "?" when a sequence is broken.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return "?";
    out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// The value of one field of a mailto: query, decoded.
std::string MailField(const std::string& address, const std::string& field) {
  const size_t start = address.find(field + "=");
  if (start == std::string::npos) return {};
  const size_t from = start + field.size() + 1;
  return PercentDecoded(address.substr(from, address.find('&', from) - from));
}

TEST(AssetSetLinks, ShortcutsToTheScoreServersPages) {
  const std::pair<const char*, const char*> cases[] = {
      {"moregames.url", "http://127.0.0.1:8075/"},
      {"play.url", "http://127.0.0.1:8075/"},
      {"wdata/tumblewick.url", "http://127.0.0.1:8075/"},
      {"subscribe.url", "http://127.0.0.1:8075/feed.atom"},
  };
  for (const auto& [name, address] : cases) EXPECT_EQ(ShortcutAddress(name), address) << name;
}

TEST(AssetSetLinks, TellAFriendIsALetterInRussian) {
  const std::string address = ShortcutAddress("tellafriend.url");
  ASSERT_EQ(address.rfind("mailto:?", 0), 0u) << address;
  // The opener refuses addresses with blanks or control characters.
  for (unsigned char c : address) EXPECT_TRUE(c > ' ' && c < 0x7F) << address;
  const std::string subject = MailField(address, "subject"), body = MailField(address, "body");
  EXPECT_NE(subject.find("Tumblewick"), std::string::npos) << subject;
  EXPECT_NE(subject.find("Поиграй"), std::string::npos) << subject;
  EXPECT_NE(body.find("Tumblewick"), std::string::npos) << body;
  EXPECT_NE(body.find("Попробуй"), std::string::npos) << body;
}

}  // namespace
