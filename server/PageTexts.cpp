/*
 * Holds the English wording as one constant table, which callers read through a reference. The
 * entries are plain data: nothing is formatted here, and the fields in braces stay literal until a
 * page replaces them. With the name Ann and the score 1200, EntryTitle would read "Ann: 1200
 * points". A translation has to keep the brace names exactly as they are, though it may move them
 * within the sentence.
 */
#include "PageTexts.h"

const TPageTexts& EnglishTexts() {
  // Built once, on the first call, and kept until the program ends, so the reference stays valid.
  // The designated initialisers must follow the order of the struct's declaration, and a pointer
  // left out would be null without an error. Adjacent literals join into one string, so in About
  // only a comma starts a new paragraph, and each piece needs its own space at the break.
  static const TPageTexts texts{
      .Language = "en",
      .HomeTitle = "Tumblewick",
      .Tagline = "A little spaceman, floating islands, diamonds and a sand clock.",
      .About =
          {
              "Tumblewick is a 2D arcade platform game. You steer a small spaceman across a sky of "
              "floating platforms: run, jump, fall and shoot. Every level is made anew, and a level is "
              "won when every diamond on it is collected before the sand clock runs out.",
              "Four kinds of walking creatures guard the platforms. They bite, and they bury diamonds for "
              "a while; a shot makes one vanish, but it always comes back. A raven flies over the level "
              "and drops special bonuses: one freezes the creatures, one stops the clock, one gives a "
              "life and one gives points. Every fifth level is a balloon level without a clock.",
              "The best ten games stay in the game's own table, and a new high score can be sent to this "
              "server, which keeps the table of every player.",
          },
      .ScoresLink = "High-score table",
      .FeedLink = "New high scores (Atom feed)",
      .ScreenshotsHeading = "Screenshots",
      .Screenshots =
          {
              {"menu.png", "The main menu"},
              {"play.png", "Level 1: diamonds to collect, creatures on the platforms"},
              {"action.png", "A shot clears the way"},
          },
      .GetHeading = "Get the game",
      .PackageIntro =
          "Tumblewick runs on Debian 12 and builds from its source tree. The Debian package "
          "is made with:",
      .PackageInstall = "and installed, with the libraries it needs, by:",
      .PackageDownload = "Download the package {file} from this server.",
      .SourceIntro =
          "To play straight from the source tree, this installs what the build needs, "
          "builds the game and starts it:",
      .ServerIntro =
          "The game sends its high scores to http://127.0.0.1:8075 unless told otherwise. To "
          "send them to this server, write its address on the first line of the file "
          "data/server.txt in the game's folder, or set the environment variable "
          "TUMBLEWICK_SCORE_SERVER to it.",
      .Footer = "Tumblewick score server",
      .FeedTitle = "Tumblewick: new high scores",
      .FeedSubtitle = "The latest scores sent to this Tumblewick score server.",
      .FeedAuthor = "Tumblewick score server",
      .EntryTitle = "{name}: {score} points",
      .EntrySummary = "{name} scored {score} points on {date}.",
      .EntrySummaryCountry = "{name} ({country}) scored {score} points on {date}.",
      .NoName = "(no name)",
  };
  return texts;
}
