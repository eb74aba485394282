// The name-file reader: 68 items, separated by commas or line ends, into the name tables.
#include "files/name_file.h"

#include <optional>
#include <string_view>

#include "files/regular_file.h"

namespace tithi {

namespace {

// Number of items the reader takes from the file; later items are ignored.
constexpr int NameItems = 68;
// The DOS end-of-file mark: the file's content ends before it.
constexpr char EndOfFileMark = '\x1A';

// Reads the items of a name file's bytes one at a time, in sequence.
class ItemReader {
 public:
  // `bytes` is the whole file; NUL characters are dropped at once and the content ends at
  // the first end-of-file mark.
  explicit ItemReader(std::string_view bytes) {
    for (const char c : bytes) {
      if (c == EndOfFileMark) break;
      if (c != '\0') text_ += c;
    }
  }

  // The next item, or nullopt when the file has no more items. Leading blanks and tabs are
  // skipped. A quoted item is everything up to the next double quote (line ends included);
  // anything after the closing quote up to the next comma or line end is dropped. An
  // unquoted item runs up to the next comma or line end and loses its trailing blanks.
  // A line end is CR LF, a CR alone, or an LF alone (the LF of CR LF belongs to the CR).
  std::optional<std::string> Next() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    std::string item;
    if (text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      const std::size_t end = close == std::string::npos ? text_.size() : close;
      item = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = close == std::string::npos ? text_.size() : close + 1;
      while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
      item = text_.substr(start, pos_ - start);
      const std::size_t last = item.find_last_not_of(' ');
      item.resize(last == std::string::npos ? 0 : last + 1);
    }
    SkipSeparator();
    return item;
  }

 private:
  // Whether `c` ends an unquoted item: a comma, CR or LF.
  static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

  // Steps over the separator at the read position, if any: a comma, a CR with the LF that
  // may follow it, or a lone LF.
  void SkipSeparator() {
    if (pos_ >= text_.size()) return;
    const char c = text_[pos_++];
    if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<Fault> LoadNameFile(const std::string& path, NameTables& names) {
  std::string bytes;
  if (const std::optional<Fault> fault = ReadRegularFile(path, NameFileMaxBytes, bytes))
    return fault;
  return ParseNameFile(bytes, names);
}

std::optional<Fault> ParseNameFile(std::string_view bytes, NameTables& names) {
  ItemReader reader(bytes);
  NameTables loaded;  // copied to `names` only once every slot is filled
  // Reads the next item into `slot`, cut or padded to `width`; false at the end of the file.
  auto read = [&](std::string& slot, int width) {
    const std::optional<std::string> item = reader.Next();
    if (!item) return false;
    slot = FitSlot(*item, width);
    return true;
  };
  constexpr Fault pastEnd = Fault::InputPastEndOfFile;
  // Items 1..14: the names shared by both fortnights, slots 1..14 and 16..29.
  for (std::size_t i = 1; i <= 14; ++i) {
    if (!read(loaded.TithiNames[i], TithiNameWidth)) return pastEnd;
    loaded.TithiNames[i + 15] = loaded.TithiNames[i];
  }
  // Item 15 ends at the new moon, item 16 at the full moon.
  if (!read(loaded.TithiNames[15], TithiNameWidth)) return pastEnd;
  if (!read(loaded.TithiNames[30], TithiNameWidth)) return pastEnd;
  for (std::size_t n = 1; n <= 27; ++n)
    if (!read(loaded.NaksatraNames[n], NaksatraNameWidth)) return pastEnd;
  for (std::size_t i = 1; i <= 13; ++i)
    if (!read(loaded.MonthNames[i], MonthNameWidth)) return pastEnd;
  for (std::size_t r = 1; r <= 12; ++r)
    if (!read(loaded.RasiNames[r], RasiNameWidth)) return pastEnd;
  static_assert(14 + 2 + 27 + 13 + 12 == NameItems);
  names = loaded;
  return std::nullopt;
}

}  // namespace tithi
