// UTF-8 encoding.
#include "data/utf8.h"

namespace tithi {

void AppendUtf8(std::string& out, char32_t ch) {
  const Utf8Bytes utf8 = EncodeUtf8(ch);
  out.append(utf8.bytes.data(), utf8.size);
}

}  // namespace tithi
