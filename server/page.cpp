// The service's page: a form that needs no script, and the year's month grid under it.
#include "server/page.h"

#include <date/date.h>

#include <chrono>

#include "server/day_run.h"

namespace tithi::server {

namespace {

// A rule option of the form: its parameter, its label and its values, the default first.
struct RuleField {
  // The views point at string literals, which live as long as the program, so a RuleField can be
  // copied or kept freely.
  std::string_view name;
  std::string_view label;
  std::vector<std::string_view> values;
};
// The rule options of the form, in the order shown.
const std::vector<RuleField>& RuleFields() {
  // Built once, on the first call, and then shared by all requests. The first entry of each values
  // list is the one FormHtml marks as default, so the order inside a list matters.
  static const std::vector<RuleField> fields = {
      {"vedha", "Dasami pierces the Ekadasi at", {"arunodaya", "sunrise"}},
      {"parana-end", "The parana ends at", {"third", "fifth"}},
      {"harivasara", "Wait for the end of Harivasara", {"off", "on"}},
      {"naksatra-mahadvadasi", "Naksatra Mahadvadasi", {"hemadri", "nirnayasindhu", "off"}},
      {"sunrise", "Sunrise", {"upper-limb", "centre"}},
      {"week-start", "Weeks begin on", {"sunday", "monday"}},
      {"edition", "Edition", {"en", "ru"}},
  };
  return fields;
}

// The page's own style; the grid brings its own.
constexpr std::string_view PageStyle =
    "form.search{max-width:72rem;margin:0 auto 1rem;display:flex;flex-wrap:wrap;gap:.5rem 1rem;"
    "align-items:flex-end}"
    "form.search label{display:flex;flex-direction:column;font-size:.85rem;flex:1 1 12rem;min-width:0}"
    "form.search input,form.search select,form.search button{font:inherit;padding:.35rem;"
    "max-width:100%;min-width:0}"
    "form.search button{flex:0 0 auto;cursor:pointer}"
    ":focus-visible{outline:3px solid #1a4fa0;outline-offset:2px}"
    "h1{max-width:72rem;margin:0 auto .5rem;font-size:1.4rem}"
    "p.error{max-width:72rem;margin:0 auto 1rem;padding:.5rem;border:2px solid #8a1c1c;"
    "color:#8a1c1c;overflow-wrap:anywhere}"
    "nav.links{max-width:72rem;margin:0 auto 1rem;display:flex;flex-wrap:wrap;gap:.5rem 1rem}"
    "nav.links a{color:#1a4fa0;overflow-wrap:anywhere}";

// The Host header when it is a plain host name or address with a port; else "localhost".
std::string SafeHost(std::string_view host) {
  // 255 characters is the longest a DNS name can be.
  if (host.empty() || host.size() > 255) return "localhost";
  for (const char c : host) {
    // Colons and brackets let a port and an IPv6 literal through, as in "[::1]:8080". A slash,
    // quote, blank or "@" anywhere makes the whole host fall back to "localhost"; nothing is
    // stripped or repaired.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return "localhost";
  }
  return std::string(host);
}

// The request's parameters without the empty ones (a form sends its empty fields).
std::vector<std::pair<std::string, std::string>> GivenParameters(const ServiceRequest& request) {
  std::vector<std::pair<std::string, std::string>> out;
  // Order and repeats are kept. A blank "year=" vanishes here, so it counts as no year at all,
  // both in the page and in its cache key.
  for (const auto& pair : request.query)
    if (!pair.second.empty()) out.push_back(pair);
  return out;
}

// The value of parameter `name`, or "".
std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& query, std::string_view name) {
  // The first of several repeats wins. An absent parameter and an empty one give the same result,
  // so callers test only for "".
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return "";
}

// The UT year of `unixSeconds`.
int CurrentYear(std::int64_t unixSeconds) {
  // Floor rounds towards the past, not towards zero, so a time before 1970 also lands in its own
  // day: -1 gives 1969-12-31, hence 1969.
  const date::sys_days day = date::floor<date::days>(date::sys_seconds{std::chrono::seconds{unixSeconds}});
  return static_cast<int>(date::year_month_day{day}.year());
}

// The text between the end of the tag opening with `open` and `close`, or "".
std::string_view Between(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return {};
  // The opening is searched without its ">", so a tag with attributes matches too. In <body
  // class="x">Hi</body> the ">" is at 15 and the closing tag at 18, which gives the 2 characters
  // from 16, "Hi".
  const std::size_t body = text.find('>', start);
  // When no ">" was found, this search starts at npos and fails as well, so the one test below
  // covers both cases.
  const std::size_t end = text.find(close, body);
  if (body == std::string_view::npos || end == std::string_view::npos) return {};
  // The result is a view into the caller's text and must not outlive it.
  return text.substr(body + 1, end - body - 1);
}

// The form, its values those of the request (escaped) or the defaults.
std::string FormHtml(const ServiceData& data, const std::vector<std::pair<std::string, std::string>>& query,
                     int year) {
  std::string html = "<form class=\"search\" method=\"get\" action=\"/\">\n";
  html += "<label>Place<input name=\"place\" list=\"places\" required autocomplete=\"off\" "
          "placeholder=\"Mayapur, Kolkata or 27.58N,77.70E\" value=\"" +
          HtmlEscape(ValueOf(query, "place")) + "\"></label>\n";
  // A year the request gave is shown again even when it is refused later, so the visitor can
  // correct it in place.
  const std::string yearText = ValueOf(query, "year");
  html += "<label>Year<input name=\"year\" inputmode=\"numeric\" pattern=\"[0-9]{4}\" maxlength=\"4\" value=\"" +
          HtmlEscape(yearText.empty() ? std::to_string(year) : yearText) + "\"></label>\n";
  for (const RuleField& field : RuleFields()) {
    const std::string chosen = ValueOf(query, field.name);
    html += "<label>" + std::string(field.label) + "<select name=\"" + std::string(field.name) + "\">";
    for (std::size_t i = 0; i < field.values.size(); ++i) {
      // With nothing chosen the first value is marked. With sunrise=centre the second is, while
      // "(default)" stays on upper-limb. A value outside the list marks none, and the browser then
      // shows the first.
      const bool selected = chosen.empty() ? i == 0 : chosen == field.values[i];
      html += "<option value=\"" + std::string(field.values[i]) + "\"" + (selected ? " selected" : "") +
              ">" + std::string(field.values[i]) + (i == 0 ? " (default)" : "") + "</option>";
    }
    html += "</select></label>\n";
  }
  // The id must stay the same as the list attribute of the place input, or the suggestions are
  // lost.
  html += "<button type=\"submit\">Show the year</button>\n</form>\n<datalist id=\"places\">";
  if (data.places)
    for (const NamedPlace& p : *data.places) html += "<option value=\"" + HtmlEscape(p.name) + "\">";
  // The places file is optional, but the search object is used unchecked: every ServiceData given
  // to this page must have one.
  for (const NamedPlace& p : data.search->LoadedZoneTable().cities) html += "<option value=\"" + HtmlEscape(p.name) + "\">";
  return html + "</datalist>\n";
}

// The whole page around `body`, with the grid's style `gridStyle`.
std::string PageHtml(std::string_view gridStyle, const std::string& body) {
  // PageStyle follows the grid's style, so its rules win where both are equally specific. The body
  // goes in as it is; callers must have escaped any text from the request.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Vaishnava calendar</title>\n<style>\n" +
         std::string(gridStyle) + "\n" + std::string(PageStyle) + "\n</style>\n</head>\n<body>\n" +
         "<h1>Vaishnava calendar</h1>\n" + body + "</body>\n</html>\n";
}

}  // namespace

// The current year is part of the key because RenderPage falls back on it, so a page without a
// year is made anew when the UT year turns. In 2027, "place=Mayapur&year=" gives "2027", the
// separator, then "place=Mayapur". The same parameters in another order make another key.
std::string PageKey(const ServiceData&, const ServiceRequest& request, const ServiceLimits&) {
  std::string key = std::to_string(CurrentYear(request.nowUnixSeconds));
  for (const auto& [name, value] : GivenParameters(request)) key += "\x1f" + name + "=" + value;
  return key;
}

Answer RenderPage(const ServiceData& data, const ServiceRequest& request, const ServiceLimits& limits) {
  Answer answer;
  answer.contentType = "text/html; charset=utf-8";
  answer.cacheControl = "public, max-age=3600";
  const int year = CurrentYear(request.nowUnixSeconds);
  std::vector<std::pair<std::string, std::string>> query = GivenParameters(request);
  // Built before any check, so a refusal page still carries the form with what the visitor
  // entered.
  const std::string form = FormHtml(data, query, year);
  // Without a place: the form alone, with the grid's style for the page's own look.
  const auto page = [&](int status, const std::string& body) {
    // The empty first argument leaves these pages with PageStyle alone.
    answer.status = status;
    answer.body = std::make_shared<const std::string>(PageHtml("", form + body));
    return answer;
  };
  if (ValueOf(query, "place").empty()) return page(200, "");
  // The default year is written into the query itself, so the option reader and the download links
  // below both see it.
  if (ValueOf(query, "year").empty()) query.emplace_back("year", std::to_string(year));
  const auto options = QueryToOptions(query, "html", limits);
  const auto refused = [&](const std::string& message) {
    // The message may quote a value of the request, so it is escaped before it enters the page.
    return page(400, "<p class=\"error\" role=\"alert\">" + HtmlEscape(message) + "</p>\n");
  };
  if (const auto* refusal = std::get_if<std::string>(&options)) return refused(*refusal);
  const QueryOptions& chosen = std::get<QueryOptions>(options);
  const EditionData& edition = chosen.russian ? data.russian : data.english;
  const auto prepared = PrepareDayRun(data, edition, chosen.arguments, request.nowUnixSeconds,
                                      Window::AsGiven, limits.maxMonths);
  if (const auto* refusal = std::get_if<std::string>(&prepared)) return refused(*refusal);
  DayRunResult computed = ComputeDayRun(data, std::get<DayRun>(prepared), request.nowUnixSeconds);
  // Exit status 2 means the request was refused and becomes a 400 with the form. Any other
  // non-zero status is a fault of the calculation and becomes a plain-text 500 without it.
  if (computed.exitStatus == 2) return refused(computed.message);
  if (computed.exitStatus != 0) {
    answer.status = 500;
    answer.contentType = "text/plain; charset=utf-8";
    answer.body = std::make_shared<const std::string>(computed.message + "\n");
    return answer;
  }
  // The grid must stay alive until the page is put together, since Between returns views into it.
  const std::string grid = std::move(computed.bytes);
  // The links carry the same options: the feed without the year, the downloads with it.
  std::string feedQuery;
  std::string yearQuery;
  // For place=Mayapur and year=2027, yearQuery becomes "place=Mayapur&year=2027" and feedQuery
  // "place=Mayapur", so a subscription is not tied to one year.
  for (const auto& [name, value] : query) {
    const std::string pair = UrlEncode(name) + "=" + UrlEncode(value);
    yearQuery += (yearQuery.empty() ? "" : "&") + pair;
    if (name != "year") feedQuery += (feedQuery.empty() ? "" : "&") + pair;
  }
  std::string links = "<nav class=\"links\" aria-label=\"Subscribe and download\">\n";
  // Two layers of escaping: UrlEncode has already kept each value from breaking the query, and
  // HtmlEscape now turns the joining "&" into its entity for the attribute.
  links += "<a href=\"" + HtmlEscape("webcal://" + SafeHost(request.host) + "/calendar.ics?" + feedQuery) +
           "\">Subscribe to the fasts (webcal)</a>\n";
  links += "<a href=\"" + HtmlEscape("/calendar.ics?" + feedQuery) + "\">Feed (.ics)</a>\n";
  for (const std::string_view extension : {"ics", "csv", "json", "html", "txt"})
    links += "<a href=\"" + HtmlEscape("/days." + std::string(extension) + "?" + yearQuery) +
             "\">Year as ." + std::string(extension) + "</a>\n";
  links += "</nav>\n";
  answer.status = 200;
  // The grid arrives as a whole HTML document, which cannot be nested in another, so only the
  // contents of its style and body are taken. A tag that is not found leaves its part empty, and
  // the page is still sent.
  answer.body = std::make_shared<const std::string>(
      PageHtml(Between(grid, "<style", "</style>"),
               form + links + "<main>\n" + std::string(Between(grid, "<body", "</body>")) + "</main>\n"));
  return answer;
}

}  // namespace tithi::server
