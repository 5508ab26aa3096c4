// Every text of the home page and of the feed, in one table, so that a translation is one more
// table. Texts are plain UTF-8 (the pages escape them); "{name}"-style fields are filled in by the
// pages with escaped values.
#pragma once

#include <string>
#include <vector>

struct TScreenshotText {
  const char* File;     // in the pages folder, served as /static/FILE
  const char* Caption;  // also the picture's alternative text
};

struct TPageTexts {
  const char* Language;  // the pages' lang attribute
  // The home page.
  const char* HomeTitle;
  const char* Tagline;
  std::vector<const char*> About;  // paragraphs
  const char* ScoresLink;          // to the online table
  const char* FeedLink;            // to the Atom feed
  const char* ScreenshotsHeading;
  std::vector<TScreenshotText> Screenshots;
  const char* GetHeading;
  const char* PackageIntro;     // before the command that makes the Debian package
  const char* PackageInstall;   // before the command that installs it
  const char* PackageDownload;  // "{file}": a package offered for download here
  const char* SourceIntro;      // before the command that builds and starts the game from source
  const char* ServerIntro;      // how the game is pointed at this server
  const char* Footer;
  // The feed.
  const char* FeedTitle;
  const char* FeedSubtitle;
  const char* FeedAuthor;
  const char* EntryTitle;           // {name} {score}
  const char* EntrySummary;         // {name} {score} {date}
  const char* EntrySummaryCountry;  // {name} {country} {score} {date}
  const char* NoName;               // for a row stored without a name
};

// The English texts.
const TPageTexts& EnglishTexts();
