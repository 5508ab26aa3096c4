#include "SitePages.h"

#include <ctime>
#include <utility>

#include "ScorePage.h"

namespace {

const char* const kHomeStyle =
    "body{font-family:system-ui,sans-serif;margin:0;background:#12223b;color:#f4f1e8;line-height:1.5}"
    "header,main,footer{max-width:60rem;margin:0 auto;padding:0 1.2rem}"
    "header{padding-top:2rem;padding-bottom:1rem}"
    "h1{font-size:2.6rem;margin:0;color:#f2b33d;letter-spacing:.02em}"
    ".tagline{font-size:1.2rem;margin:.2rem 0 1.2rem;opacity:.9}"
    "nav{display:flex;flex-wrap:wrap;gap:.6rem}"
    "nav a{background:#f2b33d;color:#12223b;font-weight:600;text-decoration:none;padding:.45rem .9rem;"
    "border-radius:.4rem}"
    "nav a.feed{background:#2c4266;color:#f4f1e8}"
    "h2{font-size:1.4rem;margin:2rem 0 .8rem;color:#f2b33d}"
    ".shots{display:grid;grid-template-columns:repeat(auto-fit,minmax(16rem,1fr));gap:1rem}"
    "figure{margin:0;background:#1b2f4f;border-radius:.5rem;overflow:hidden}"
    "figure img{display:block;width:100%;height:auto}"
    "figcaption{padding:.5rem .7rem;font-size:.95rem}"
    "pre{background:#0b1629;border-radius:.4rem;padding:.6rem .8rem;overflow-x:auto}"
    "code{font-family:ui-monospace,monospace;color:#9fd3ff}"
    "a{color:#f2b33d}"
    "footer{margin-top:2.5rem;padding-top:1rem;padding-bottom:2rem;border-top:1px solid #2c4266;"
    "font-size:.9rem;opacity:.8}";

// Commands of the project's scripts: not texts to translate.
const char* const kPackageCommand = "bash scripts/package.sh";
const char* const kInstallCommand = "sudo apt install ./build/tumblewick_*.deb";
const char* const kSourceCommand = "bash scripts/run.sh";

// The UTF-8 sequence at `at` in `text`: its code point and length, or false when it is not a
// well-formed sequence (overlong, a surrogate, beyond U+10FFFF, cut short).
bool DecodeUtf8(std::string_view text, size_t at, char32_t& code, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    code = lead;
    length = 1;
    return true;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return false;
  }
  if (at + length > text.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return false;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// What XML 1.0 allows in a document.
bool XmlCharacter(char32_t code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

// `pattern` (plain text) escaped, with each "{key}" replaced by its value, escaped too. One pass over
// the pattern, so that a value holding "{key}" stays as it is.
std::string Fill(const char* pattern, const std::vector<std::pair<const char*, std::string>>& fields) {
  const std::string_view text = pattern;
  std::string out;
  size_t done = 0;
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', done)) {
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view key = text.substr(open + 1, close - open - 1);
    for (const auto& [name, value] : fields) {
      if (key != name) continue;
      out += XmlEscape(text.substr(done, open - done)) + XmlEscape(value);
      done = close + 1;
      break;
    }
    if (done != close + 1) {
      out += XmlEscape(text.substr(done, open + 1 - done));
      done = open + 1;
    }
  }
  return out + XmlEscape(text.substr(done));
}

std::string Element(const char* name, const std::string& escapedText) {
  return std::string("<") + name + ">" + escapedText + "</" + name + ">";
}

std::string Code(const char* command) {
  return "<pre><code>" + XmlEscape(command) + "</code></pre>\n";
}

std::string DayText(int64_t unixSeconds) {
  return AtomTime(unixSeconds).substr(0, 10);
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    size_t length = 1;
    const bool wellFormed = DecodeUtf8(text, at, code, length);
    if (!wellFormed) length = 1;
    if (!wellFormed || !XmlCharacter(code)) {
      out += "\xEF\xBF\xBD";
      at += length;
      continue;
    }
    if (const char* entity = MarkupEntity(code))
      out += entity;
    else
      out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

std::string AtomTime(int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string HomePage(const TPageTexts& texts, const std::vector<TScreenshotText>& screenshots,
                     const std::vector<std::string>& packages) {
  const std::string table = XmlEscape(kScoresPageQuery), feed = XmlEscape(kFeedPath);
  std::string page = "<!DOCTYPE html>\n<html lang=\"" + XmlEscape(texts.Language) +
                     "\"><head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">" +
                     Element("title", XmlEscape(texts.HomeTitle)) +
                     "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"" +
                     XmlEscape(texts.FeedTitle) + "\" href=\"" + feed + "\"><style>" + kHomeStyle +
                     "</style></head><body>\n<header>" + Element("h1", XmlEscape(texts.HomeTitle)) +
                     "<p class=\"tagline\">" + XmlEscape(texts.Tagline) + "</p>\n<nav><a href=\"" + table +
                     "\">" + XmlEscape(texts.ScoresLink) + "</a><a class=\"feed\" href=\"" + feed +
                     "\" type=\"application/atom+xml\">" + XmlEscape(texts.FeedLink) +
                     "</a></nav></header>\n<main>\n";
  for (const char* paragraph : texts.About) page += Element("p", XmlEscape(paragraph)) + "\n";
  if (!screenshots.empty()) {
    page += Element("h2", XmlEscape(texts.ScreenshotsHeading)) + "\n<div class=\"shots\">\n";
    for (const TScreenshotText& shot : screenshots) {
      // The picture links to itself at full size.
      const std::string caption = XmlEscape(shot.Caption);
      const std::string file = XmlEscape(kStaticPrefix) + XmlEscape(shot.File);
      page += "<figure><a href=\"" + file + "\"><img src=\"" + file +
              "\" width=\"800\" height=\"600\" loading=\"lazy\" alt=\"" + caption + "\"></a>" +
              Element("figcaption", caption) + "</figure>\n";
    }
    page += "</div>\n";
  }
  page += Element("h2", XmlEscape(texts.GetHeading)) + "\n";
  for (const std::string& package : packages) {
    const std::string link =
        "<a href=\"" + XmlEscape(kStaticPrefix) + XmlEscape(package) + "\">" + XmlEscape(package) + "</a>";
    std::string line = XmlEscape(texts.PackageDownload);
    const size_t field = line.find("{file}");
    if (field != std::string::npos) line.replace(field, 6, link);
    page += Element("p", line) + "\n";
  }
  page += Element("p", XmlEscape(texts.PackageIntro)) + "\n" + Code(kPackageCommand);
  page += Element("p", XmlEscape(texts.PackageInstall)) + "\n" + Code(kInstallCommand);
  page += Element("p", XmlEscape(texts.SourceIntro)) + "\n" + Code(kSourceCommand);
  page += Element("p", XmlEscape(texts.ServerIntro)) + "\n";
  page += "</main>\n<footer>" + XmlEscape(texts.Footer) + " · <a href=\"" + table + "\">" +
          XmlEscape(texts.ScoresLink) + "</a> · <a href=\"" + feed + "\">" + XmlEscape(texts.FeedLink) +
          "</a></footer>\n</body></html>\n";
  return page;
}

std::string ScoresFeed(const TPageTexts& texts, const std::vector<TScoreRow>& newest, int64_t now) {
  const std::string table = XmlEscape(kScoresPageQuery);
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"" +
      XmlEscape(texts.Language) + "\">\n";
  feed += Element("id", "tag:tumblewick.github.io,2026:scores") + "\n";
  feed += Element("title", XmlEscape(texts.FeedTitle)) + "\n";
  feed += Element("subtitle", XmlEscape(texts.FeedSubtitle)) + "\n";
  feed += Element("updated", AtomTime(newest.empty() ? now : newest.front().Time)) + "\n";
  feed += "<author>" + Element("name", XmlEscape(texts.FeedAuthor)) + "</author>\n";
  feed += "<link rel=\"self\" type=\"application/atom+xml\" href=\"" + XmlEscape(kFeedPath) + "\"/>\n";
  feed += "<link rel=\"alternate\" type=\"text/html\" href=\"" + table + "\"/>\n";
  feed += "<generator>tumblewick-scores</generator>\n";
  for (const TScoreRow& row : newest) {
    const std::string name = row.Name.empty() ? texts.NoName : row.Name;
    const std::vector<std::pair<const char*, std::string>> fields = {{"name", name},
                                                                     {"country", row.Country},
                                                                     {"score", std::to_string(row.Score)},
                                                                     {"date", DayText(row.Time)}};
    feed += "<entry>\n";
    // The row's number and time: together they name one row of one database for good.
    feed += Element("id", "tag:tumblewick.github.io,2026:scores:" + std::to_string(row.Id) + "-" +
                              std::to_string(row.Time)) +
            "\n";
    feed += Element("title", Fill(texts.EntryTitle, fields)) + "\n";
    feed += Element("updated", AtomTime(row.Time)) + "\n";
    feed += "<author>" + Element("name", XmlEscape(name)) + "</author>\n";
    feed += "<link rel=\"alternate\" type=\"text/html\" href=\"" + table + "\"/>\n";
    feed += Element("summary",
                    Fill(row.Country.empty() ? texts.EntrySummary : texts.EntrySummaryCountry, fields)) +
            "\n";
    feed += "</entry>\n";
  }
  return feed + "</feed>\n";
}
