// The score exchange between the game and its score server, shared by both ends: the four values they
// must agree on, the submission message and its encoding, and the server's strict reading of it.
//
// The game asks "/cgi/version.pl?version&prg=Tumblewick" for a reply "OK|a|b|c|TOKEN|", then sends
// "/cgi/version.pl?hs&prg=Tumblewick&inf=SYMBOLS", where SYMBOLS encodes the message
// "type=0|name=N|score=S|key=K|p=TOKEN|add=C|z=" padded with "0" to a multiple of 5 bytes; the name N
// and country C are MIK bytes, each shifted up by kScoreShift.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fixed capital letter of the "key" field.
inline constexpr char kScoreKeyLetter = 'W';
// How far every name and country byte is shifted (modulo 256). With 97, no printable ASCII byte and
// no Cyrillic letter of the font's code shifts into '|' or '=', the message's separators.
inline constexpr uint8_t kScoreShift = 97;
// The 32 symbols of the encoded message, indexed 0..31.
inline constexpr std::string_view kScoreAlphabet = "40VKD697YW3PMTB8I2ZNA5GRCEFXUH1J";
// The score server when no setting names another.
inline constexpr std::string_view kDefaultScoreServer = "http://127.0.0.1:8075";

// The game's version, sent in the user agent "Tumblewick/VERSION" and reported by the server.
inline constexpr std::string_view kGameVersion = "1.0";

// Paths and queries of the exchange, relative to the server's address.
inline constexpr std::string_view kVersionQuery = "/cgi/version.pl?version&prg=Tumblewick";
inline constexpr std::string_view kSubmitQuery = "/cgi/version.pl?hs&prg=Tumblewick&inf=";
inline constexpr std::string_view kScoresPageQuery = "/cgi/version.pl?prg=Tumblewick&show&type=0";
// The server's pages for players: the game's home page and the Atom feed of new high scores.
inline constexpr std::string_view kHomePagePath = "/";
inline constexpr std::string_view kFeedPath = "/feed.atom";

// Limits the server holds every submission to.
inline constexpr size_t kMaxSymbols = 200;
inline constexpr size_t kMaxFieldBytes = 10;

// Every byte moved up (ShiftText) or back down (UnshiftText) by kScoreShift.
std::string ShiftText(std::string_view text);
std::string UnshiftText(std::string_view text);

// Every byte as its 8 bits, "0" and "1", most significant first.
std::string ToBits(std::string_view text);
// Bits to symbols: "0" put in front up to a multiple of 5 digits, then each group of 5 digits, most
// significant first, gives the alphabet symbol of that index.
std::string ToSymbols(std::string_view bits);

// The field the game echoes back: the text between the fourth and the fifth "|" of the version
// reply; empty when the reply holds fewer separators.
std::string EchoedField(std::string_view reply);

// The submission message M: the fields in their order, name and country shifted, "0" appended up
// to a multiple of 5 bytes.
std::string SubmissionMessage(std::string_view name, int32_t score, std::string_view echoed,
                              std::string_view country);

// What a submission carries, as the server reads it (name and country in MIK bytes, unshifted).
struct TSubmission {
  std::string Name;
  std::string Country;
  int64_t Score = 0;
  std::string Token;
};

// The server's reading of the symbol text: length a multiple of 8 and at most kMaxSymbols, only
// alphabet symbols, every field in its order, name and country at most kMaxFieldBytes bytes of
// printable MIK text, score a decimal 0..2^31-1 without sign or leading zeros, the key letter, a
// token of letters and digits, nothing after "|z=" but the padding. False with a short reason.
bool ReadSubmission(std::string_view symbols, TSubmission& submission, std::string& error);

// Symbols back to the bytes they encode; false when a symbol is not in the alphabet or the length is
// not a multiple of 8.
bool FromSymbols(std::string_view symbols, std::string& bytes);
