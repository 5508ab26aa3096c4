/*
 * Builds the score list as an HTML page and as a JSON array, each in a single string. Rows are
 * printed in the order given and a rank is just the position in the vector, so the caller must
 * pass them already sorted. Names and countries go through HtmlEscape on the page and JsonString
 * in the array, while dates in both come from DateText. No function here changes shared state, so
 * the server's workers can build pages at the same time.
 */
#include "ScorePage.h"

#include <cstdio>
#include <ctime>

#include "protocol/ScoreProtocol.h"

namespace {

// The nth-child(-n+3) rule highlights the first three score rows; the header row is spared because
// its cells are th, not td.
const char* const kPageStyle =
    "body{font-family:system-ui,sans-serif;margin:0;padding:1rem;background:#12223b;color:#f4f1e8}"
    "h1{font-size:1.6rem;margin:0 0 1rem}"
    "form{display:flex;flex-wrap:wrap;gap:.5rem;margin-bottom:1rem}"
    "select,button{font-size:1rem;padding:.4rem .6rem;border-radius:.4rem;border:0}"
    "button{background:#f2b33d;color:#12223b;font-weight:600}"
    ".wrap{overflow-x:auto}"
    "table{border-collapse:collapse;width:100%;max-width:44rem}"
    "th,td{padding:.45rem .6rem;text-align:left;border-bottom:1px solid #2c4266;white-space:nowrap}"
    "td.n,th.n{text-align:right}"
    "tr:nth-child(-n+3) td{color:#f2b33d;font-weight:600}"
    "p.empty{opacity:.8}"
    "a.home{color:#f2b33d;font-weight:600;text-decoration:none}";

}  // namespace

const char* MarkupEntity(char32_t code) {
  switch (code) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    default:
      return nullptr;
  }
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast keeps bytes of 0x80 and up from turning negative on the way to char32_t. They match
    // no entity, so UTF-8 sequences pass through unchanged.
    if (const char* entity = MarkupEntity(static_cast<unsigned char>(c)))
      out += entity;
    else
      out += c;
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    // Quote and backslash would end or alter the string, so they get a backslash.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DateText(int64_t unixSeconds) {
  std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string ScoresPage(const std::vector<TScoreRow>& rows, const std::string& country,
                       const std::vector<std::string>& countries) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>Tumblewick: рекорды</title><link rel=\"alternate\" type=\"application/atom+xml\" href=\"";
  page += HtmlEscape(kFeedPath);
  page += "\"><style>";
  page += kPageStyle;
  page += "</style></head><body>\n<p><a class=\"home\" href=\"" + HtmlEscape(kHomePagePath) +
          "\">&larr; Tumblewick</a></p>\n<h1>Tumblewick: лучшие результаты</h1>\n";
  // The hidden fields lead the submitted form back to this page: AnswerVersionScript refuses a
  // request without this prg, and looks only for the presence of show, so its value can stay
  // empty.
  page +=
      "<form method=\"get\" action=\"/cgi/version.pl\"><input type=\"hidden\" name=\"prg\" "
      "value=\"Tumblewick\"><input type=\"hidden\" name=\"show\" value=\"\"><input type=\"hidden\" "
      "name=\"type\" value=\"0\"><select name=\"country\" aria-label=\"Страна\"><option value=\"\">Все "
      "страны</option>";
  for (const std::string& choice : countries) {
    page += "<option value=\"" + HtmlEscape(choice) + "\"";
    // When no choice equals the filter, nothing is marked and browsers show the first option, all
    // countries.
    if (choice == country) page += " selected";
    page += ">" + HtmlEscape(choice) + "</option>";
  }
  page += "</select><button type=\"submit\">Показать</button></form>\n";
  if (rows.empty()) {
    page += "<p class=\"empty\">Пока нет результатов.</p>\n";
  } else {
    page +=
        "<div class=\"wrap\"><table><thead><tr><th class=\"n\">#</th><th>Имя</th><th>Страна</th>"
        "<th class=\"n\">Очки</th><th>Дата</th></tr></thead><tbody>\n";
    int rank = 0;
    for (const TScoreRow& row : rows) {
      page += "<tr><td class=\"n\">" + std::to_string(++rank) + "</td><td>" + HtmlEscape(row.Name) +
              "</td><td>" + HtmlEscape(row.Country) + "</td><td class=\"n\">" + std::to_string(row.Score) +
              "</td><td>" + DateText(row.Time) + "</td></tr>\n";
    }
    page += "</tbody></table></div>\n";
  }
  page += "</body></html>\n";
  return page;
}

std::string ScoresJson(const std::vector<TScoreRow>& rows) {
  std::string json = "[";
  int rank = 0;
  for (const TScoreRow& row : rows) {
    // Tested before the increment below, so the first object gets no comma.
    if (rank > 0) json += ",";
    json += "{\"rank\":" + std::to_string(++rank) + ",\"name\":" + JsonString(row.Name) +
            ",\"country\":" + JsonString(row.Country) + ",\"score\":" + std::to_string(row.Score) +
            ",\"date\":\"" + DateText(row.Time) + "\"}";
  }
  return json + "]";
}
