// The link files beside the program, Internet shortcuts that the desktop opens: the main menu's
// "more games", "tell a friend" and "subscribe" items and the page opened when the game ends. The web
// pages are the score server's; the files name the default server, and the game opens the same pages
// on the server the player set.
#include <cstdio>
#include <string>

#include "Translate.h"
#include "UiParts.h"
#include "protocol/ScoreProtocol.h"

namespace {

// Everything but the unreserved characters as %XX of its UTF-8 bytes.
std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

Bytes Shortcut(const std::string& address) {
  const std::string text = "[InternetShortcut]\r\nURL=" + address + "\r\n";
  return Bytes(text.begin(), text.end());
}

// A letter the player sends to a friend; the mail program asks whom to send it to.
std::string TellAFriendAddress() {
  const std::string subject = T("Поиграй в Tumblewick!");
  const std::string body =
      T("Привет! Я играю в Tumblewick: маленький космонавт прыгает по летающим островам и собирает "
        "алмазы, пока не кончилось время. Попробуй и ты!");
  return "mailto:?subject=" + PercentEncoded(subject) + "&body=" + PercentEncoded(body);
}

std::string OnDefaultServer(std::string_view path) {
  return std::string(kDefaultScoreServer) + std::string(path);
}

}  // namespace

// The address of the game's home page on the default score server, which the closing screen's
// button opens too.
std::string HomePageAddress() {
  return OnDefaultServer(kHomePagePath);
}

void GenerateTellAFriend(Output& out) {
  out.WriteFile("tellafriend.url", Shortcut(TellAFriendAddress()));
}

void GenerateLinks(Output& out) {
  GenerateTellAFriend(out);
  out.WriteFile("moregames.url", Shortcut(HomePageAddress()));
  out.WriteFile("play.url", Shortcut(HomePageAddress()));
  out.WriteFile("subscribe.url", Shortcut(OnDefaultServer(kFeedPath)));
}
