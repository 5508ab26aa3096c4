/*
 * Moves addresses from the default score server to the one in use, through a filter handed to the
 * platform that looks the server up at each call.
 */
#include "core/Links.h"

#include <algorithm>
#include <cctype>

#include "platform/Platform.h"

namespace {

std::string LinkOnScoreServer(const std::string& address) {
  return LinkOnServer(address, ScoreServerAddress());
}

}  // namespace

std::string LinkOnServer(const std::string& address, const std::string& server) {
  const std::string_view home = kDefaultScoreServer;
  // The comparison below reads home.size() characters of the address, so a shorter one must leave
  // first.
  if (address.size() < home.size()) return address;
  // Scheme and host are the same in any case.
  const bool sameServer = std::equal(home.begin(), home.end(), address.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  const std::string rest = address.substr(home.size());
  // The host must end where the prefix does; a longer host name that merely begins the same stays
  // unchanged.
  if (!sameServer || !(rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#')) return address;
  return server + rest;
}

void SendLinksToScoreServer() {
  PlatformSetLinkAddressFilter(&LinkOnScoreServer);
}
