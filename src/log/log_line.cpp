#include "log/log_line.h"

namespace player_log {
namespace {

void Digits(unsigned value, int count, char* out) {
  for (int i = count - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

bool IsSchemeChar(char c, bool first) {
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// A word ends at a blank or a quote, as URLs in our lines do.
bool EndsWord(char c) { return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '<' || c == '>'; }

// `word` when it is no URL; else its scheme, authority without user
// information, and path, with the punctuation that followed it.
std::string Scrubbed(std::string_view word) {
  std::size_t colon = word.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string(word);
  for (std::size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(word[i], i == 0)) return std::string(word);
  std::string_view rest = word.substr(colon + 1);
  // What follows the URL in a sentence ("...: the reason") stays.
  std::string_view tail;
  while (!rest.empty() && (rest.back() == ':' || rest.back() == ',' || rest.back() == ';' || rest.back() == ')')) {
    tail = word.substr(word.size() - (tail.size() + 1));
    rest.remove_suffix(1);
  }
  std::string out(word.substr(0, colon + 1));
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    out += "//";
    out += authority;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  out += rest.substr(0, rest.find_first_of("?#"));
  out += tail;
  return out;
}

}  // namespace

void FormatTimeStamp(std::int64_t ms, char* out) {
  std::int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  unsigned millis = static_cast<unsigned>(ms - seconds * 1000);
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  unsigned inDay = static_cast<unsigned>(seconds - days * 86400);
  // The civil date of a day count (days since 1970-01-01), in the proleptic
  // Gregorian calendar, by eras of 400 years.
  std::int64_t z = days + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned day = doy - (153 * mp + 2) / 5 + 1;
  unsigned month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  Digits(static_cast<unsigned>(year < 0 ? 0 : year > 9999 ? 9999 : year), 4, out);
  out[4] = '-';
  Digits(month, 2, out + 5);
  out[7] = '-';
  Digits(day, 2, out + 8);
  out[10] = ' ';
  Digits(inDay / 3600, 2, out + 11);
  out[13] = ':';
  Digits(inDay / 60 % 60, 2, out + 14);
  out[16] = ':';
  Digits(inDay % 60, 2, out + 17);
  out[19] = '.';
  Digits(millis, 3, out + 20);
  out[23] = 'Z';
}

std::string WithoutSecrets(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    if (EndsWord(line[i])) {
      out += line[i++];
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !EndsWord(line[end])) ++end;
    out += Scrubbed(line.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace player_log
