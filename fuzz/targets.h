// The bodies of the fuzz harnesses: each takes one input of any bytes, runs a reader or the
// form on it and checks what must hold whatever the input. The libFuzzer programs call them
// (fuzz_*.cpp); a normal test runs them over the seed corpus and the kept regression inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tithi::fuzz {

// What went wrong with one input, or nullopt when everything held.
using Finding = std::optional<std::string>;

// The name-file reader on `data` as a file's bytes: after a successful read every slot has
// its width and tithi slots 16..29 repeat 1..14; after a fault the tables are untouched.
Finding NameFile(const std::uint8_t* data, std::size_t size);

// The intercalary table on `data` as a file's bytes (the bytes after the first 448 choose a
// start date and month count): a table the check accepts is ascending, finite half-integer
// lunations and gives months named 1..12 in ascending lunations; any decoded table, checked
// or not, computes one month whose name index is 1..12.
Finding IntercalaryTable(const std::uint8_t* data, std::size_t size);

// The batch argument reader on `data` split at NUL bytes into at most 32 arguments: when it
// refuses nothing, every input holds a value the form would accept.
Finding BatchArguments(const std::uint8_t* data, std::size_t size);

// The form on the in-memory screen, with `data` as the key codes typed (0 starts an extended
// key, 27 is Esc; after the codes the form gets Esc): every time it returns after Enter, the
// inputs hold values that pass their checks. The form is opened again after each Enter, at
// most 64 times.
Finding Form(const std::uint8_t* data, std::size_t size);

// The zone-file reader on `data` as a zone file's bytes (TZif): a refused file is
// MalformedZoneFile; a read zone answers every instant asked, the extremes of int64, the
// 32-bit limits, the years around 1970 and 2037, and 8-byte words taken from the input
// itself (its transition times among them) with their neighbours, with an offset above
// -25 h and below 26 h.
Finding ZoneFile(const std::uint8_t* data, std::size_t size);

// The places-file and zone-table readers on `data` as a file's bytes: every place read has
// a name, a zone, a latitude within -90..90 and a longitude within -180..180 degrees; the
// places file's first malformed line is a line of the file, not blank nor a comment, with
// its problem named.
Finding PlacesFile(const std::uint8_t* data, std::size_t size);

// The observance-file reader on `data` as a file's bytes: a refused file gives no rows and a
// fault of that file whose message begins with its name, at a line within the file and
// naming its key (all but malformed TOML); every row read has a well-formed unique id, a
// name and its values within their ranges; the rows merged with themselves keep their ids,
// and a merged table that passes its checks is decided over a short timeline with every
// decision on one of its days.
Finding ObservanceFile(const std::uint8_t* data, std::size_t size);

// The service's query reader on `data` as a query string (pairs at "&", name and value at the
// first "="): a refusal is words without control bytes or markup; an accepted query gives
// options the batch reader takes whole, without a usage error, a data-file option or a
// change of --days, --format or --output, and without a control byte in any value.
Finding ServiceQuery(const std::uint8_t* data, std::size_t size);

}  // namespace tithi::fuzz
