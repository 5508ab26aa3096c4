/*
 * Appends a snapshot of the game to the caller's string and changes nothing in the game itself.
 * Each helper writes one member or object and leaves a comma behind it, so calls can follow one
 * another without knowing which is last. Close then takes back the surplus comma inside an object
 * or list. The enclosing braces and the comma after the final member are left to the caller.
 */
#include "game/GameTrace.h"

#include <cstdio>

#include "game/Game.h"

namespace {

void AppendNumber(std::string& out, double value) {
  // The longest finite result, such as -1.2345678901234567e-308, takes 24 characters and the
  // terminator, so 32 is enough.
  char text[32];
  // Exact: a run resumed after a restart is compared with the trace before it.
  std::snprintf(text, sizeof text, "%.17g", value);
  out += text;
}

// The name is written without escaping, so it must hold no quotes or backslashes.
void AppendMember(std::string& out, const char* name, double value) {
  out += '"';
  out += name;
  out += "\":";
  AppendNumber(out, value);
  out += ',';
}

void AppendFlag(std::string& out, const char* name, bool value) {
  out += '"';
  out += name;
  out += "\":";
  out += value ? "true," : "false,";
}

// Drops the comma after an object's or a list's last member and closes it.
void Close(std::string& out, char bracket) {
  // An empty list ends in its opening bracket, so nothing is dropped and "[" becomes "[]". The
  // string must not be empty here, since back() needs a character.
  if (out.back() == ',') out.pop_back();
  out += bracket;
}

void AppendHero(std::string& out, const THero& hero) {
  out += "\"hero\":{";
  AppendMember(out, "x", hero.FX);
  AppendMember(out, "y", hero.FY);
  out += "\"facing\":" + std::to_string(hero.FFacing) + ",";
  AppendFlag(out, "walking", hero.FWalking);
  AppendFlag(out, "falling", hero.FFalling);
  AppendFlag(out, "rising", hero.FRising);
  AppendFlag(out, "dying", hero.FDying);
  AppendFlag(out, "jumpStart", hero.FJumpStart);
  AppendFlag(out, "landing", hero.FLanding);
  AppendFlag(out, "cheering", hero.FCheering);
  Close(out, '}');
  out += ',';
}

void AppendBonus(std::string& out, const TBonus& bonus) {
  out += "{\"kind\":\"";
  out += BonusKindName(bonus.Kind());
  out += "\",";
  AppendMember(out, "x", bonus.FX);
  AppendMember(out, "y", bonus.FY);
  AppendFlag(out, "taken", bonus.FTaken);
  Close(out, '}');
  out += ',';
}

// A template because bonuses and balloons sit in vectors of different pointer types; each element
// is passed on as a TBonus.
template <typename List>
void AppendBonuses(std::string& out, const char* name, const List& list) {
  out += '"';
  out += name;
  out += "\":[";
  for (const auto& bonus : list) AppendBonus(out, *bonus);
  Close(out, ']');
  out += ',';
}

void AppendEnemies(std::string& out, const TGame& game) {
  out += "\"enemies\":[";
  for (const auto& walker : game.FEnemies) {
    out += "{\"kind\":\"";
    out += EnemyKindTable(walker->Kind()).Name;
    out += "\",";
    AppendMember(out, "x", walker->FX);
    AppendMember(out, "y", walker->FY);
    // Vanished walkers are listed too, marked by this flag.
    AppendFlag(out, "gone", walker->FGone);
    AppendFlag(out, "fading", walker->FFading);
    AppendFlag(out, "inFlight", walker->FInFlight);
    AppendFlag(out, "jumpStart", walker->FJumpStart);
    AppendFlag(out, "landing", walker->FLanding);
    AppendFlag(out, "attacking", walker->FAttacking);
    // The last member brings its own brace and no comma, so this object needs no Close.
    out += "\"home\":" + std::to_string(walker->FHome) + "}";
    out += ',';
  }
  Close(out, ']');
  out += ',';
}

void AppendPlatforms(std::string& out, const TGame& game) {
  out += "\"platforms\":[";
  for (const auto& platform : game.FPlatforms) {
    out += '{';
    AppendMember(out, "x", platform->FX);
    AppendMember(out, "y", platform->FY);
    Close(out, '}');
    out += ',';
  }
  Close(out, ']');
  out += ',';
}

}  // namespace

void AppendGameTrace(std::string& out) {
  if (Game == nullptr || !Game->FResourcesCreated) {
    out += "\"level\":null,\"lives\":null,\"score\":null,\"timeLeft\":null,\"hero\":null,\"enemies\":null,";
    out += "\"bonuses\":null,\"balloons\":null,\"platforms\":null,";
    return;
  }
  const TGame& game = *Game;
  // The getters undo the mask; the raw fields would print scrambled numbers.
  out += "\"level\":" + std::to_string(game.GetLevel()) + ",";
  out += "\"lives\":" + std::to_string(game.GetLives()) + ",";
  out += "\"score\":" + std::to_string(game.GetScore()) + ",";
  AppendMember(out, "timeLeft", game.FTimeLeft);
  AppendHero(out, game.FHero);
  AppendEnemies(out, game);
  AppendBonuses(out, "bonuses", game.FBonuses);
  AppendBonuses(out, "balloons", game.FBaloons);
  AppendPlatforms(out, game);
}
